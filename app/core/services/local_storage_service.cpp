#include "core/services/local_storage_service.h"

namespace kestrova {

void LocalStorageService::wrongType(const QString& key, const char* expected) {
    throw StorageError("The preference \"" + key.toStdString() + "\" is not a " + expected);
}

}  // namespace kestrova
