// A configuration file of any content against any address: the report is made of whole lines,
// names the file as asked, and never holds the account's password.
#include "MemoryFileSystem.h"
#include "ftpcheck/ConfigAddressCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorlin;
    FuzzedDataProvider input(data, size);
    Ipv4Address address;
    for (auto& octet : address.octets)
        octet = input.ConsumeIntegral<std::uint8_t>();
    const int required = input.ConsumeIntegralInRange(1, 5);
    const FtpCredentials account{"morvant", "Zq9#secret"};
    fuzz::MemoryFileSystem disk;
    disk.files["cfg_srv/p_cfg.xml"] = input.ConsumeRemainingBytesAsString();

    const std::string report =
        CheckConfigAddresses("cfg_srv/p_cfg.xml", "cfg_srv\\p_cfg.xml", required, address, account, disk);
    if (!report.empty() && report.back() != '\n')
        std::abort();
    if (report.find("Zq9#secret") != std::string::npos)
        std::abort();
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = report.find('\n', at);
        if (report.compare(at, 5, "Wrang") != 0 && report.compare(at, 4, "File") != 0)
            std::abort();
        if (report.find("'\\cfg_srv\\p_cfg.xml'", at) > end)
            std::abort();
        at = end + 1;
    }
    return 0;
}
