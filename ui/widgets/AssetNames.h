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
inline constexpr const char* imageNext = "next5.png";
inline constexpr const char* imageFlip = "flip4.png";
inline constexpr const char* imageNextTablet = "next5iPad.png";
inline constexpr const char* imageBack3 = "back03.png";
inline constexpr const char* imageBack4 = "back04.png";
inline constexpr const char* imageTime = "time3.png";
inline constexpr const char* imageTimeTablet = "tim3iPad.png";
inline constexpr const char* imageSpeaker = "speaker.png";

// Every image name above, in this order.
inline constexpr const char* allImages[] = {imageSearch, imageDone, imageDoneTablet, imageGood,
                                            imageWrong,  imageNext, imageFlip,       imageNextTablet,
                                            imageBack3,  imageBack4, imageTime,      imageTimeTablet,
                                            imageSpeaker};

}  // namespace lexivo::assets
