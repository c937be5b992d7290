// The registration lists on an information screen while the registration dialog shows them:
// two disciplines not started with their registered teams.

#include "screenshots.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/display/tformuebersicht.h"
#include "ui/main/tformturnier.h"
#include "ui/registration/tteamsdlg.h"

// Sets up a fresh tournament, installs it in the window and saves a picture of the first
// information screen while the registration dialog is open. The twelve players are shared by both
// disciplines, so each player ends up in one doubles team and one singles team. The picture is
// taken by a callback queued before the dialog opens, because opening it holds this function until
// the dialog is closed. The result stays false when the callback finds no dialog or the image
// cannot be saved.
bool MeldungenFotos(TFormTurnier& aFenster, const QString& aZiel)
{
    TDaten* daten = Daten();
    daten->SetTurnier(std::make_unique<TTurnier>());
    TTurnier* turnier = daten->Turnier();
    turnier->SetName(QStringLiteral("Frühjahrsturnier"));
    const QStringList namen = {QStringLiteral("Adler"), QStringLiteral("Becker"), QStringLiteral("Claasen"), QStringLiteral("Dorn"),
                               QStringLiteral("Engel"), QStringLiteral("Fuchs"),  QStringLiteral("Graf"),    QStringLiteral("Hahn"),
                               QStringLiteral("Iser"),  QStringLiteral("Jung"),   QStringLiteral("Kern"),    QStringLiteral("Lang")};
    std::vector<TSpieler*> spieler;
    for (int i = 0; i < namen.size(); ++i) {
        auto s = std::make_unique<TSpieler>();
        s->SetID(9500 + i);
        s->SetSpielernummer(QStringLiteral("07-%1").arg(9500 + i));
        s->SetNachname(namen[i]);
        s->SetVorname(i % 2 ? QStringLiteral("Eva") : QStringLiteral("Max"));
        s->SetGeschlecht(i % 2 == 0);
        spieler.push_back(daten->AddSpieler(std::move(s)));
    }
    for (const auto& [slot, kurz, einzel] : {std::tuple{0, "OD", false}, std::tuple{1, "OE", true}}) {
        auto neu = std::make_unique<TDisziplin>();
        neu->SetID(slot);
        neu->SetBezeichnung(QString::fromLatin1(kurz));
        neu->SetEinzel(einzel);
        neu->SetMaxTeilnehmer(-1);
        // The plain pointer is taken before the move, since neu is empty afterwards.
        TDisziplin* d = neu.get();
        turnier->SetDisziplin(slot, std::move(neu));
        const int schritt = einzel ? 1 : 2;
        // The bound keeps i + 1 valid in doubles. With twelve players, a step of 2 gives i = 0 to
        // 10 and teams 1 to 6, a step of 1 gives teams 1 to 12.
        for (int i = 0, nr = 1; i + schritt <= static_cast<int>(spieler.size()); i += schritt, ++nr) {
            auto team = std::make_unique<TTeam>(-1, slot);
            team->SetEinzel(einzel);
            team->SetSpieler1(spieler[static_cast<std::size_t>(i)]);
            if (!einzel)
                team->SetSpieler2(spieler[static_cast<std::size_t>(i + 1)]);
            team->SetTeamnr(nr);
            team->SetAngemeldet(true);
            TTeam* t = d->AddTeam(std::move(team));
            // Links the players back to their team. Singles set no second player, hence the null
            // check.
            for (TSpieler* s : {t->Spieler1(), t->Spieler2()})
                if (s)
                    s->AddTeam(t, d, false);
        }
    }
    aFenster.TurnierInstallieren(turnier);

    bool ok = false;
    // Fires once the dialog's own event loop runs. The captured references stay valid because this
    // function is still waiting in TeamsDialogZeigen.
    QTimer::singleShot(0, &aFenster, [&] {
        TTeamsDlg* dlg = aFenster.TeamsDlg();
        if (!dlg)
            return;
        auto* zeigen = dlg->findChild<QPushButton*>(QStringLiteral("BtnInfofenster"));
        zeigen->click();
        // Handling events can post new ones, so one pass may not be enough before the grab.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        TFormUebersicht* bildschirm = aFenster.Bildschirme().front();
        const QString datei = aZiel + QStringLiteral("/bildschirm_meldungen.png");
        ok = bildschirm->grab().save(datei);
        std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "geschrieben:" : "nicht geschrieben:", qPrintable(datei));
        zeigen->click();
        // Leaves the dialog, otherwise TeamsDialogZeigen would keep waiting and the function would
        // not return.
        dlg->findChild<QPushButton*>(QStringLiteral("BtnWeiter"))->click();
    });
    aFenster.TeamsDialogZeigen(true, -1);
    return ok;
}
