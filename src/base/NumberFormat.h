// Number patterns: "#" is an optional digit, "0" a required one, "," groups thousands in the
// current locale, "." separates decimals.
#pragma once

#include <QString>

namespace ferrovane {

QString formatNumber(double value, const QString& pattern);

} // namespace ferrovane
