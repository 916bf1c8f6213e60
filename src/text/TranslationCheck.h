// The rules a translation must keep for the program to work: its language code, the
// placeholders of each text, and the texts the program compares as marks kept apart.
#pragma once

#include <QStringList>

#include "platform/Translations.h"

namespace ferrovane::text {

// One line per broken rule, naming the key; empty when the translation keeps every rule.
QStringList translationProblems(const platform::Translations& translations);

} // namespace ferrovane::text
