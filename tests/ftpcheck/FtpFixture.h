#pragma once

#include "ftpcheck/FtpCredentials.h"
#include "ftpcheck/Ipv4Address.h"
#include "support/TempDir.h"

#include <string>

namespace quorlin::test {

inline const FtpCredentials kAccount{"morvant", "morvant"};
inline const Ipv4Address kAddress{{10, 0, 0, 7}};

// An XML line holding one FTP URL of the ad insertion system.
inline std::string UrlLine(const std::string& address, const std::string& what = "schedule")
{
    return "  <" + what + ">ftp://morvant:morvant@" + address + ":21/" + what + "/</" + what + ">\n";
}

// An FTP root in a temporary folder: complete and in order unless a test takes something away.
class FtpRoot {
public:
    FtpRoot()
    {
        for (const char* folder : {"cfg_srv", "logs_tech", "logs_ad", "schedule", "files"})
            dir.MakeFolder(folder);
        dir.Write("spl_0001_conf.xml",
                  "<conf>\n" + UrlLine("10.0.0.7", "a") + UrlLine("10.0.0.7", "b") +
                      UrlLine("10.0.0.7", "c") + "</conf>\n");
    }

    void AddProgram(const std::string& name, const std::string& contents = Good())
    {
        dir.Write("cfg_srv/" + name + "_cfg.xml", contents);
    }
    static std::string Good() { return UrlLine("10.0.0.7", "logs") + UrlLine("10.0.0.7", "files"); }

    std::string Root() const { return dir.Path().string() + "/"; }

    TempDir dir;
};

}  // namespace quorlin::test
