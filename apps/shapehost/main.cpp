// shapehost: loads the predefined-shapes module the way the CAD host loads a
// plug-in, and drives its shapes, commands, functions and services.
#include "ShapeHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

int main(int argc, char** argv)
{
    const bool gui = argc > 1 && QByteArray(argv[1]) == "gui";
    std::unique_ptr<QCoreApplication> app;
    if (gui)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return pds::shapehost::RunShapeHost(args, stdout, stderr);
}
