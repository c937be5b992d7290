#pragma once

// The way a director takes into the registration dialog's pre-registration mode, on the real
// main window with the real dialogs: the start screen, then "Voranmeldungen bearbeiten" (a file
// picked, the tournament dialog confirmed) or "Neue Voranmeldungen" (the tournament dialog
// filled in and confirmed), then the registration dialog in its own modal loop. Once it has
// closed the chain saves, tells where, and the start screen shows again, where the program is
// quit. Hand Anzeige() to the window before its creation step; FormCreate returns after the quit.

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <memory>

#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "ui/dialogs/tneuesturnierdlgv2.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/main/tformturnier.h"
#include "ui/registration/tteamsdlg.h"
#include "ui_tneuesturnierdlgv2.h"
#include "ui_tteamsdlg.h"
#include "ui_tturnierstartdlg.h"

namespace voranmeldungsweg {

struct TVoranmeldungsweg {
    // "Voranmeldungen bearbeiten" with this file; empty: "Neue Voranmeldungen".
    QString Datei;
    // Fills in the tournament dialog of a new pre-registration; the way confirms it.
    std::function<void(TNeuesTurnierDlgV2&)> NeueVoranmeldung;
    // Runs in the first start screen, before the choice: the start-up window has connected to
    // the central database by then.
    std::function<void()> VorDerWahl;
    // Runs in the registration dialog, inside its modal loop. When the dialog is still open and
    // its "Speichern" enabled afterwards, the way clicks it.
    std::function<void(TTeamsDlg&)> ImDialog;
    // The registration dialog's questions (Yes: true); every one answered Yes unless set.
    std::function<bool(const QString&)> Antwort;
    // The registration dialog asks and tells in its own message boxes, as in the program (the
    // test answers them there); Antwort, Fragen and Dialogmeldungen then stay unused.
    bool EigeneBoxen = false;
    // Runs while the chain's information or warning aText is shown (a message box's own loop
    // runs there in the program).
    std::function<void(const QString& aText)> BeiMeldung;
    // How many times the way goes into the chain before it quits at the start screen.
    int Durchgaenge = 1;

    // What happened: the windows in order ("Start", "Turnier", "Anmeldung"), the texts the
    // chain showed (its information and warnings), the registration dialog's messages and
    // questions.
    QStringList Ablauf;
    QStringList Meldungen;
    QStringList Dialogmeldungen;
    QStringList Fragen;
};

inline void KlickeKnopf(QAbstractButton* aKnopf)
{
    ASSERT_NE(aKnopf, nullptr);
    ASSERT_TRUE(aKnopf->isVisible() && aKnopf->isEnabled()) << aKnopf->objectName().toStdString();
    QTest::mouseClick(aKnopf, Qt::LeftButton);
}

// "Liveticker" > "Onlineliste abgleichen" of aDialog's menu bar, clicked as a director does.
inline void OnlinelisteAbgleichen(TTeamsDlg& aDialog)
{
    auto* menue = aDialog.findChild<QMenu*>(QStringLiteral("MenuItemLiveticker"));
    auto* abgleichen = aDialog.findChild<QAction*>(QStringLiteral("MenuItemOnlineAbgleichen"));
    auto* leiste = aDialog.findChild<QMenuBar*>();
    ASSERT_TRUE(menue && abgleichen && leiste);
    ASSERT_TRUE(menue->menuAction()->isVisible()) << "menu Liveticker hidden";
    ASSERT_TRUE(abgleichen->isEnabled());
    QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->actionGeometry(menue->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menue] { return menue->isVisible(); }, 5000)) << "menu Liveticker not opened";
    QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(abgleichen).center());
}

// The start-flow display for aWeg.
inline TFormTurnier::TStartablaufAnzeige Anzeige(TVoranmeldungsweg& aWeg)
{
    TFormTurnier::TStartablaufAnzeige anzeige;
    anzeige.Dialog = [&aWeg](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            const auto starts = aWeg.Ablauf.count(QStringLiteral("Start"));
            aWeg.Ablauf << QStringLiteral("Start");
            if (starts == 0 && aWeg.VorDerWahl)
                aWeg.VorDerWahl();
            if (starts >= aWeg.Durchgaenge) {
                KlickeKnopf(start->ui->BtnBeenden);
                return;
            }
            KlickeKnopf(aWeg.Datei.isEmpty() ? start->ui->BtnNeueVoranmeldungen : start->ui->BtnVoranmeldungenBearbeiten);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            aWeg.Ablauf << QStringLiteral("Turnier");
            if (aWeg.Datei.isEmpty() && aWeg.NeueVoranmeldung)
                aWeg.NeueVoranmeldung(*turnier);
            KlickeKnopf(turnier->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            aWeg.Ablauf << QStringLiteral("Anmeldung");
            if (!aWeg.EigeneBoxen) {
                teams->SetRueckfrage([&aWeg](const QString& aText) {
                    aWeg.Fragen << aText;
                    return aWeg.Antwort ? aWeg.Antwort(aText) : true;
                });
                teams->SetMeldung([&aWeg](const QString& aText) { aWeg.Dialogmeldungen << aText; });
            }
            QPointer<TTeamsDlg> dialog(teams);
            QTimer::singleShot(0, teams, [&aWeg, dialog] {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
                if (aWeg.ImDialog)
                    aWeg.ImDialog(*dialog);
                if (dialog && dialog->isVisible() && dialog->Oberflaeche().BtnWeiter->isEnabled())
                    KlickeKnopf(dialog->Oberflaeche().BtnWeiter);
            });
            // The dialog's own loop, as the program runs it: a close may wait in it.
            teams->exec();
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    };
    anzeige.Meldung = [&aWeg](bool /*aWarnung*/, const QString& aText) {
        aWeg.Meldungen << aText;
        if (aWeg.BeiMeldung)
            aWeg.BeiMeldung(aText);
    };
    anzeige.DateiWaehlen = [&aWeg](const QString& /*aTitel*/, const QString& /*aVerzeichnis*/) { return aWeg.Datei; };
    return anzeige;
}

// A main window with the start screen on, whose start flow takes aWeg: created into aFenster
// and run through its creation step (which returns once the way has quit).
inline TFormTurnier& StarteVoranmeldungsweg(std::unique_ptr<TFormTurnier>& aFenster, TVoranmeldungsweg& aWeg)
{
    TFormTurnier::TOptionen optionen;
    optionen.StartfensterPauseMs = 0;
    optionen.Startbildschirm = true;
    optionen.ClientVerbindenAnzeige = [](QDialog& aDialog) { aDialog.reject(); };
    aFenster = std::make_unique<TFormTurnier>(std::move(optionen));
    aFenster->SetStartablaufAnzeige(Anzeige(aWeg));
    aFenster->FormCreate();
    return *aFenster;
}

// The hub's current tournament kept as the file of a live pre-registration a month ahead (as
// the way's "Voranmeldungen bearbeiten" finds it); the hub lets it go, since the start screen
// has no tournament. Returns the file (empty when it could not be written).
inline QString AlsVoranmeldungSpeichern()
{
    TTurnier* turnier = Daten()->Turnier();
    if (!turnier) {
        ADD_FAILURE() << "no tournament";
        return {};
    }
    const QDate tag = QDate::currentDate().addDays(30);
    turnier->SetTurnierstart(QDateTime(tag, QTime(10, 0)));
    turnier->SetTurnierende(QDateTime(tag, QTime(23, 59)));
    turnier->SetLiveturnier(true);
    turnier->SetVoranmeldungLaeuft(true);
    const auto gespeichert = Daten()->SaveVoranmeldungAsXML();
    EXPECT_TRUE(gespeichert) << gespeichert.error().toStdString();
    const QString datei = gespeichert ? Daten()->XMLDatei() : QString();
    TurnierVerwerfen(*Daten());
    Daten()->SetXMLDatei(QString());
    return datei;
}

// The pre-registration of aDatei read as "Voranmeldungen bearbeiten" reads it, with its teams
// (nullptr when it is no pre-registration file).
inline std::unique_ptr<TTurnier> LiesVoranmeldung(const QString& aDatei)
{
    QFile datei(aDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray inhalt = datei.readAll();
    pugi::xml_document dokument;
    if (!dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size())))
        return nullptr;
    auto turnier = std::make_unique<TTurnier>();
    const auto gelesen = SetVoranmeldungenFromXML(dokument.document_element(), *turnier, true);
    return gelesen && *gelesen ? std::move(turnier) : nullptr;
}

} // namespace voranmeldungsweg
