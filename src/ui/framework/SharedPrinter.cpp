/*
 * Creates one high-resolution QPrinter on the first call and registers a post routine that deletes
 * it when the application object goes.
 */
#include "ui/framework/SharedPrinter.h"

#include <QCoreApplication>
#include <QPrinter>

namespace zv {

namespace {

QPrinter *g_printer = nullptr;

void DeletePrinter()
{
    delete g_printer;
    g_printer = nullptr;
}

} // namespace

QPrinter &ZvSharedPrinter()
{
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine(DeletePrinter);
    }
    return *g_printer;
}

} // namespace zv
