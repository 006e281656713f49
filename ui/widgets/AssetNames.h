#pragma once
// The fonts and images the screens ask for by name.

namespace lexivo::assets {

inline constexpr const char* fontAvenirMedium = "Avenir-Medium";
inline constexpr const char* fontAvenirBook = "Avenir-Book";
inline constexpr const char* fontHelveticaNeue = "Helvetica Neue";

inline constexpr const char* imageSearch = "search1.jpg";
inline constexpr const char* imageDone = "done2.png";
inline constexpr const char* imageDoneTablet = "doneipad.png";
inline constexpr const char* imageGood = "good.png";
inline constexpr const char* imageWrong = "wrong.png";
inline constexpr const char* imageSpeaker = "speaker.png";

}  // namespace lexivo::assets
