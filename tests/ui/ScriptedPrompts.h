/*
 * Stands in for real dialogs in tests, so a command runs through without opening a window. Each
 * call is recorded and returns at once, file choices taking the next answer queued; a test
 * therefore queues answers in the order the command will ask.
 */
#pragma once

#include "ui/UserPrompts.h"

#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quorlin::test {

// Answers message boxes and file dialogs in advance, and remembers what was asked.
class ScriptedPrompts : public UserPrompts {
public:
    struct Shown {
        QString caption;
        QString text;
        MessageIcon icon;
        // A plain pointer that keeps nothing alive: once the window may be gone, compare it but
        // don't follow it.
        QWidget* owner;
        QString details;
    };

    void ShowMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                     const QString& details = {}) override
    {
        messages.push_back({caption, text, icon, owner, details});
        // Runs after the message is stored, so the callback can already read it as
        // messages.back().
        if (onMessage)
            onMessage();
    }
    QStringList ChooseFilesToOpen(QWidget*, const FileDialogRequest& request) override
    {
        openRequests.push_back(request);
        // With one answer queued and two dialogs asked for, the second gets an empty list, yet
        // openRequests holds both requests.
        if (openAnswers.empty())
            return {};
        QStringList answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }
    QString ChooseFileToSave(QWidget*, const FileDialogRequest& request) override
    {
        saveRequests.push_back(request);
        if (saveAnswers.empty())
            return {};
        QString answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Shown& shown : messages)
            texts.push_back(shown.text.toStdString());
        return texts;
    }

    std::vector<Shown> messages;
    std::function<void()> onMessage;
    std::deque<QStringList> openAnswers;  // an empty list is a cancelled dialog
    std::deque<QString> saveAnswers;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
};

}  // namespace quorlin::test
