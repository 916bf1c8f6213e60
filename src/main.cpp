#include <QApplication>

#include "app/Main.h"
#include "platform/widgets/MessageBoxPresenter.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ferrovane"));
    QApplication::setOrganizationName(QStringLiteral("Talvenor"));
    QApplication::setApplicationVersion(QStringLiteral("1.3.5"));
    ferrovane::platform::installWidgetServices();
    Main main;
    return QApplication::exec();
}
