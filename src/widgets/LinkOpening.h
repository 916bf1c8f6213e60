// Opening an HTML label's links in the user's browser, for owners that want it. Only http and
// https links are opened: an href can hold any text. No browser to start is said in an alert.
#pragma once

class VedudizaHTMLLabel;

namespace ferrovane::widgets {

void openLinksInBrowser(VedudizaHTMLLabel& label);

} // namespace ferrovane::widgets
