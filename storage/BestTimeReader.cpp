/*
 * Asks the store file, opened read-only, for its smallest positive time and turns every case
 * without a usable one, a failed read included, into an empty result.
 */
#include "storage/BestTimeReader.h"

#include <cmath>

#include "storage/AppStores.h"
#include "storage/DataSaverC.h"
#include "storage/SqliteDatabase.h"
#include "storage/SqliteError.h"
#include "support/Diagnostics.h"

namespace lexivo {

std::optional<double> readBestMatchTime(const std::filesystem::path& documentsDirectory) {
    const auto file = documentsDirectory / AppStores::kStoreFileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    try {
        SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
        auto statement = db.prepare("SELECT min(minTime) FROM EntityData WHERE minTime > 0");
        // min() over no matching rows still gives one row, holding NULL, so the null test is what
        // catches an empty table.
        if (!statement.step() || statement.isNull(0)) return std::nullopt;
        const double best = statement.columnDouble(0);
        // A stored 500 gives nothing, even if a game really took that long; 42.5 is returned.
        if (!std::isfinite(best) || best == DataSaverC::kNewRecordTime) return std::nullopt;
        return best;
    } catch (const SqliteError& e) {
        // Damaged or busy: the report goes on without it, and says so where a developer looks.
        diag::systemLog("The best time could not be read from " + file.string() + " (" + e.what() +
                        "); the report goes on without it.");
        return std::nullopt;
    }
}

}  // namespace lexivo
