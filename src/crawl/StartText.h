// The text rules of a crawl's start check: where the start text comes from (the start box, or
// the window title when the box is empty), whether it names a stored URL list, and what the
// window then records as the list, the start address and the address typed.
#pragma once

#include <functional>
#include <optional>

#include <QString>

namespace ferrovane {

// A crawl window's default title, "untitled" or "untitled N" (letters in any case, blanks
// around it ignored), which never counts as a start text.
bool isUntitledTitle(const QString& title, const QString& untitledText);

struct StartTextCheck {
    bool accepted = false;
    QString list;                    // Status_List: the list name, or empty
    std::optional<QString> startURL; // Status_StartURL when it is to be written
    std::optional<QString> userURL;  // Status_UserURL when it is to be written
};

// For a text that names a stored list (names compared without regard to case): the URL of its
// first enabled row, empty when it has none. Nothing for any other text.
using ListFirstURL = std::function<std::optional<QString>(const QString& name)>;

// The box text trimmed, or else the trimmed window title unless it is a default title. A list
// name starts a list crawl from the list's first enabled URL; a list without one is refused,
// since an empty address is never queued. Any other text is the start address as typed.
// An address a crawl may queue as a start row: http or https, or one written without a scheme
// ("www.example.com", "localhost:8080/a"), which is fetched over http. Other schemes
// ("ftp://", "file:", "mailto:") are never queued.
bool isWebStartAddress(const QString& url);

StartTextCheck checkStartText(const QString& boxText, const QString& windowTitle, const QString& untitledText,
                              const ListFirstURL& listFirstURL);

} // namespace ferrovane
