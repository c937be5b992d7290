// The program block: the application object, the main window (its creation runs the whole
// start), then the message loop unless the start ended the program.

#include <utility>

#include "ui/main/programmblock.h"
#include "ui/main/tformturnier.h"
#include "utility/nxlogschreiber.h"
#include "utility/programmpfad.h"

int main(int argc, char** argv)
{
    TProgrammVorlauf vorlauf(argc, argv);
    TQuibAnwendung anwendung(argc, argv);
    vorlauf.NachDerAnwendung();
    SetzeProgrammVerzeichnis(QCoreApplication::applicationDirPath());

    int ergebnis = 0;
    {
        TFormTurnier::TOptionen optionen;
        optionen.Startbildschirm = true;
        optionen.AufbauInDerPause = true;
        TFormTurnier formTurnier(std::move(optionen));
        formTurnier.FormCreate();
        if (anwendung.Fehlerende())
            return 1;
        if (formTurnier.Beenden())
            return 0;
        formTurnier.show();
        ergebnis = TQuibAnwendung::exec();
    }
    // The log writer's last lines (the window's end) are in their files before the process ends.
    (void)NxLogLeeren(5000);
    return ergebnis;
}
