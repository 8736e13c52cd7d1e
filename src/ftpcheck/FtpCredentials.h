#pragma once

#include <string>

namespace quorlin {

// The account that the ad insertion system's FTP URLs name. Only used to recognise those URLs in
// configuration files; never shown, logged or written anywhere.
struct FtpCredentials {
    std::string userName;
    std::string password;

    // "ftp://user:password@", the text that starts every URL the check looks for.
    std::string UrlPrefix() const { return "ftp://" + userName + ':' + password + '@'; }
};

}  // namespace quorlin
