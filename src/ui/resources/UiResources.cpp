#include "ui/resources/UiResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource's registration function where it is used, so it must
// be used outside any namespace.
static void InitZentravoxResources()
{
    Q_INIT_RESOURCE(zentravox);
}

namespace zv {

void ZvInitUiResources()
{
    InitZentravoxResources();
}

} // namespace zv
