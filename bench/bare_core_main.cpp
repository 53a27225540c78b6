// A bare QtCore command-line program, for the start-up comparison of cli_startup_bench: makes its
// QCoreApplication, prints one line and ends.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::puts("bare 0.1.0");
    return 0;
}
