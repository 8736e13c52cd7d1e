// An FTP root made from the input: some of the folders, the system's configuration and a number of
// program configurations with any names and contents. The check never stops early, lists every
// program it finds, and sets its error flag exactly when the report is not the clean one.
#include "MemoryFileSystem.h"
#include "ftpcheck/FtpFolderCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorlin;
    FuzzedDataProvider input(data, size);
    fuzz::MemoryFileSystem disk;
    const std::string root = "ftp/";
    const auto layout = input.ConsumeIntegral<std::uint8_t>();
    for (std::size_t i = 0; i < RequiredFtpFolders.size(); ++i) {
        if (layout & (1u << i))
            disk.folders.insert(root + std::string(RequiredFtpFolders[i]));
    }
    if (layout & 0x20)
        disk.files[root + "spl_0001_conf.xml"] = input.ConsumeRandomLengthString(4096);
    const int entries = input.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < entries; ++i) {
        std::string name = input.ConsumeRandomLengthString(24);
        if (name.empty() || name.find('/') != std::string::npos)
            continue;
        if (input.ConsumeBool())
            name += input.ConsumeBool() ? "_cfg.xml" : "_CFG.XML";
        if (input.ConsumeBool())
            disk.folders.insert(root + "cfg_srv/" + name);
        else
            disk.files[root + "cfg_srv/" + name] = input.ConsumeRandomLengthString(2048);
    }
    const Ipv4Address address{{input.ConsumeIntegral<std::uint8_t>(), 0, 0, 7}};

    const FtpCheckReport report = CheckFtpFolder(root, address, FtpCredentials{"morvant", "morvant"}, disk);
    const std::size_t programs = report.programNames.size();
    const std::string list = programs == 0
        ? "\nThere is no any program description into folder '\\cfg_srv' !!!"
        : "\nDetected " + std::to_string(programs) + " programs:\n";
    if (report.text.find(list) == std::string::npos)
        std::abort();
    const bool clean = report.text.rfind("All folders exist.\n", 0) == 0;
    if (report.error != (!clean || programs == 0))
        std::abort();
    if (clean && !((layout & 0x3F) == 0x3F))
        std::abort();  // a missing folder or configuration can never give the clean report
    return 0;
}
