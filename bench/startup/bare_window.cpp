// The bare Qt main window as a program of its own, linked to Qt's widgets
// alone: the floor without the libraries the fleet program brings along
// (charts, printing, SVG, SQLite), which every start of the fleet's binary
// loads, its bare window too.
#include "first_paint.h"

int main(int argc, char **argv)
{
    return startup::startBare(argc, argv, false);
}
