#include "ui/resources/UiResources.h"

#include <QtGlobal>

void ZvInitUiResources()
{
    Q_INIT_RESOURCE(zentravox);
}
