#include "saverkit/settings/scrsettings.h"

void TScrSettings::NotifyChange(TScrSettings*, std::uint32_t, void*) {}
