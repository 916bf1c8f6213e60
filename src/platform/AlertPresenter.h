// The modal message dialog: icon, title, message, explanation and up to three buttons.
#pragma once

#include <deque>
#include <vector>

#include <QString>

#include "platform/Seam.h"

namespace ferrovane::platform {

enum class AlertIcon { Note = 0, Caution = 1, Stop = 2, Question = 3, None = -1 };

struct AlertRequest {
    AlertIcon icon = AlertIcon::None;
    QString title;
    QString message;
    QString explanation;
    QString actionCaption;
    QString cancelCaption;
    QString alternateCaption;
    bool cancelVisible = false;
    bool alternateVisible = false;
    bool beep = false;
};

// What the user pressed.
enum class AlertAnswer { Cancel = 0, Action = 1, Alternate = 2 };

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Shows the dialog application-modal, its texts as plain text, and waits for a button.
    virtual AlertAnswer present(const AlertRequest& request) = 0;
};

inline AlertPresenter& alertPresenter()
{
    return Seam<AlertPresenter>::get();
}

// Records each request and answers from a script (Cancel once the script is used up).
class ScriptedAlertPresenter : public AlertPresenter {
public:
    AlertAnswer present(const AlertRequest& request) override
    {
        shown.push_back(request);
        if (answers.empty())
            return AlertAnswer::Cancel;
        const AlertAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<AlertAnswer> answers;
    std::vector<AlertRequest> shown;
};

template <>
AlertPresenter& Seam<AlertPresenter>::defaultInstance();

} // namespace ferrovane::platform
