#include "storage/DataSaverC.h"

#include <string>
#include <vector>

#include "storage/AppStores.h"
#include "support/Diagnostics.h"

namespace lexivo {
namespace {

using Records = std::vector<EntityData>;

StoreContext* storeContext() {
    auto* stores = AppStores::current();
    return stores ? &stores->managedObjectContext() : nullptr;
}

void printFailure(const char* prefix, const NSError& error) {
    diag::console(prefix + error.description() + ", " + error.userInfoDescription());
}

// All EntityData records, or nothing after printing the fetch failure.
std::optional<Records> fetchRecords(StoreContext* context, bool includesPendingChanges = true) {
    NSError error =
        NSError::make(NSCocoaErrorDomain, NSCoreDataError, "There is no application delegate with a store.");
    std::optional<Records> records;
    if (context) records = context->fetch(&error, includesPendingChanges);
    if (!records) printFailure("Could not fetch ", error);
    return records;
}

// Every operation that writes reads the records under the store's write lock, held until its
// save: another copy of the program on the same folder cannot slip its own change in between
// (a slower time written over a better one, a second first record). When the lock cannot be
// had, the operation goes on as things are and its save reports what stands in the way.
void lockForWriting(StoreContext* context) {
    if (context) context->beginWriting();
}

void save(StoreContext* context) {
    NSError error;
    if (context && !context->save(&error)) printFailure("Could not save ", error);
}

void deleteSurplus(StoreContext& context, const Records& records) {
    for (std::size_t i = 1; i < records.size(); ++i) context.deleteObject(records[i]);
}

// A record without a value reads as 0, "no best time".
double minTimeOf(const EntityData& record) { return record.minTime.value_or(DataSaverC::kUnsetTime); }

}  // namespace

void DataSaverC::ensureBestTimeRecord() {
    auto* context = storeContext();
    lockForWriting(context);
    if (auto records = fetchRecords(context)) {
        diag::systemLog("save mainv " + std::to_string(records->size()));
        if (!records->empty()) {
            deleteSurplus(*context, *records);
            if (minTimeOf(records->front()) == kUnsetTime) context->setMinTime(records->front(), kNewRecordTime);
        } else {
            context->insert(kNewRecordTime);
            save(context);
        }
    }
    // When the save above failed, this one tries again.
    save(context);
}

double DataSaverC::loadBestTime(double whenNone) {
    auto records = fetchRecords(storeContext(), /*includesPendingChanges=*/false);
    if (!records || records->empty()) return whenNone;
    const double value = minTimeOf(records->front());
    diag::systemLog("Time:   " + diag::formatDouble(value));
    return value;
}

void DataSaverC::updateBestTime(double time) {
    auto* context = storeContext();
    lockForWriting(context);
    if (auto records = fetchRecords(context); records && !records->empty()) {
        deleteSurplus(*context, *records);
        const double stored = minTimeOf(records->front());
        if (stored == kUnsetTime || time < stored) context->setMinTime(records->front(), time);
    }
    save(context);
}

}  // namespace lexivo
