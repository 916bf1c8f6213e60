/*
 * Gives the rating state its starting values, kept until settings load.
 */
#include "settings/moReview_State.h"

namespace moReview {

qint64 LaunchCount = 0;
bool Reviewed = false;
QString Review_Title;
QString Review_Text;

} // namespace moReview
