#include "app/SorvantineApp.h"

int main(int argc, char** argv)
{
    CSorvantineApp app(argc, argv);
    app.InitInstance();
    return app.ExitInstance();
}
