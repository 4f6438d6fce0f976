/*
 * Parses the address strictly, so Qt does not repair a malformed one first.
 */
#include "QtAddressOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace nixer {

void QtAddressOpener::open(const std::string& address) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

}  // namespace nixer
