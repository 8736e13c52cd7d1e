#include "ftpcheck/FtpFolderCheck.h"

#include "common/DisplayText.h"
#include "common/PathRules.h"
#include "ftpcheck/ConfigAddressCheck.h"
#include "ftpcheck/ProgramConfigurations.h"

namespace quorlin {

FtpCheckReport CheckFtpFolder(const std::string& root, const Ipv4Address& address,
                              const FtpCredentials& credentials, FileSystem& fileSystem)
{
    FtpCheckReport report;
    const std::string systemFile(kSystemConfigurationFile);
    report.text = CheckConfigAddresses(root + systemFile, systemFile, kSystemConfigurationUrls, address,
                                       credentials, fileSystem);

    for (const std::string_view folder : RequiredFtpFolders) {
        // A plain file bearing the folder's name is not the folder.
        if (!fileSystem.IsFolder(root + std::string(folder)))
            report.text += "There is no folder '\\" + std::string(folder) + "\\'\n";
    }

    // The report names files with backslashes whatever the platform; the path uses its own.
    const std::string configFolder(kProgramConfigurationFolder);
    std::string programList;
    int programs = 0;
    // The names are those of the folder's files, which may hold anything: the report shows them
    // escaped, so that a name cannot drive a terminal or forge a line (programNames keeps them).
    for (const ProgramConfiguration& configuration : ListProgramConfigurations(root, fileSystem)) {
        ++programs;
        programList += "   Program #" + std::to_string(programs) + " = '" +
            EscapedForDisplay(configuration.programName) + "'\n";
        report.programNames.push_back(configuration.programName);
        report.text += CheckConfigAddresses(root + configFolder + kNativeSeparator + configuration.fileName,
                                            configFolder + '\\' + EscapedForDisplay(configuration.fileName),
                                            kProgramConfigurationUrls, address, credentials, fileSystem);
    }

    if (report.text.empty())
        report.text = "All folders exist.\n";
    else
        report.error = true;

    if (programs == 0) {
        report.text += "\nThere is no any program description into folder '\\cfg_srv' !!!";
        report.error = true;
    } else {
        report.text += "\nDetected " + std::to_string(programs) + " programs:\n" + programList;
    }
    return report;
}

}  // namespace quorlin
