#pragma once

#include "digest/Md5Companion.h"
#include "digest/Md5Host.h"
#include "support/RecordingMessages.h"

namespace quorlin::test {

// Writes real companions and records every message and every file it was asked to hash.
class RecordingMd5Host : public Md5Host {
public:
    explicit RecordingMd5Host(FileSystem& fileSystem = FileSystem::Local()) : m_fileSystem(fileSystem) {}

    void ShowMessage(const std::string& text) override { messages.ShowMessage(text); }
    void ShowCaptionedMessage(const std::string& caption, const std::string& text,
                              MessageIcon icon) override
    {
        messages.ShowCaptionedMessage(caption, text, icon);
    }
    bool FillMd5(const std::string& path) override
    {
        hashed.push_back(path);
        return quorlin::FillMd5(path, messages, m_fileSystem);
    }

    RecordingMessages messages;
    std::vector<std::string> hashed;

private:
    FileSystem& m_fileSystem;
};

}  // namespace quorlin::test
