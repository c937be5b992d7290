/*
 * Offers a button that restarts the multi-user server of this instance and puts the page's texts
 * in the current form language.
 */
#include "ui/main/listen/tquibserverseite.h"

#include <QPushButton>

#include "model/tdaten.h"
#include "ui/dialogs/formtexte.h"
#include "ui_tquibserverseite.h"
#include "utility/ttextuebersetzer.h"

TQuibServerSeite::TQuibServerSeite(QWidget* aParent) : QWidget(aParent), FUi(std::make_unique<Ui::TQuibServerSeite>())
{
    FUi->setupUi(this);
    connect(FUi->BtnQuibServerNeuStarten, &QPushButton::clicked, this, &TQuibServerSeite::BtnQuibServerNeuStartenClick);
    WendeTexteAn();
}

TQuibServerSeite::~TQuibServerSeite() = default;

void TQuibServerSeite::WendeTexteAn()
{
    const TTextUebersetzer texte(QStringLiteral("QuibServer"), FormSprache());
    WendeFormtexteAn(*this, texte);
}

void TQuibServerSeite::BtnQuibServerNeuStartenClick()
{
    // Does nothing on an instance that does not run the server. The order matters: the running
    // server is stopped before a new one starts.
    TDaten* daten = Daten();
    if (!daten || !daten->MultiuserServer())
        return;
    daten->StoppeMultiuserServer();
    daten->StarteMultiuserServer();
}

#include "moc_tquibserverseite.cpp"
