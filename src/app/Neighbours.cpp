#include "app/Neighbours.h"

#include "app/Main.h"

namespace ferrovane::neighbours {

void askForReview(QWidget*) {}

} // namespace ferrovane::neighbours

