// The rating module's state that the settings file keeps between runs. GUI-free, so the settings
// store, which loads and saves it, holds it; the review window is in review/.
#pragma once

#include <QString>

namespace moReview {

// Number of launches; the start-up adds 1 after the settings are loaded.
extern qint64 LaunchCount;
// True once the rating service accepted a review.
extern bool Reviewed;
// The review title and text typed so far.
extern QString Review_Title;
extern QString Review_Text;

} // namespace moReview
