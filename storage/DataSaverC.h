#pragma once
// Every access to the matching game's best time: one EntityData record whose "minTime" holds
// the smallest completion time in seconds (0: no best time yet). The operations reach the
// store through the application delegate, never fail towards their caller, and print what
// went wrong ("Could not fetch ...", "Could not save ...") on the console.

namespace lexivo {

class DataSaverC {
public:
    DataSaverC() = delete;

    // Makes sure the record exists and holds a usable value (500 when new or 0); extra
    // records are deleted. Run once when the main screen loads.
    static void ensureBestTimeRecord();

    // The best time the store file holds (a time whose save failed is not one), or `whenNone`
    // when there is no record, no store or it cannot be read.
    static double loadBestTime(double whenNone = kNoRecordTime);

    // Offers a finished game's time: it replaces the stored value when smaller, or when the
    // stored value is 0. Creates no record; extra records are deleted.
    static void updateBestTime(double time);

    static constexpr double kNewRecordTime = 500;
    static constexpr double kNoRecordTime = 200;
    static constexpr double kUnsetTime = 0;
};

}  // namespace lexivo
