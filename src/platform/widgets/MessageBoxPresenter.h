// The alert presenter over QMessageBox.
#pragma once

#include "platform/AlertPresenter.h"

namespace ferrovane::platform {

class MessageBoxPresenter : public AlertPresenter {
public:
    AlertAnswer present(const AlertRequest& request) override;
};

// Installs the services that need Qt Widgets; called once by main().
void installWidgetServices();

} // namespace ferrovane::platform
