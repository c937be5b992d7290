// The main window's log panes and status labels: every worker reply the worker bus routes here.

#include "ui/main/tformturnier.h"

#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "model/ports/irueckfrageport.h"
#include "model/tdaten.h"
#include "net/tworkertask.h"
#include "ui/main/basis/farben.h"
#include "ui/main/basis/schriften.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui_tformturnier.h"
#include "utility/textkatalog.h"

namespace {

constexpr int kSchwarz = 0x000000;
// The status line's property with the German words of the worker's last message.
constexpr const char* kStatusMeldungTformturnierAntworten = "StatusMeldungDeutsch";

} // namespace

int TFormTurnier::AntwortFarbe(int aStufe)
{
    switch (aStufe) {
    case AntwortWarnung:
        return 0x00A5FF; // orange
    case AntwortFehler:
        return 0x0000FF; // red
    case AntwortErfolg:
        return 0x008000; // green
    case AntwortUpload:
        return 0xFF0000; // blue
    default:
        return kSchwarz;
    }
}

QString TFormTurnier::DatenbankstatusText(TDatenbankStatus aStatus, TSprache aSprache)
{
    const char* id = nullptr;
    switch (aStatus) {
    case TDatenbankStatus::Offline:
        id = "DatenbankstatusOffline";
        break;
    case TDatenbankStatus::Fehler:
        id = "DatenbankstatusFehler";
        break;
    case TDatenbankStatus::Verbunden:
        id = "DatenbankstatusOnline";
        break;
    case TDatenbankStatus::Getrennt:
        id = "DatenbankstatusGetrennt";
        break;
    case TDatenbankStatus::Keine:
        return {};
    }
    return TTextKatalog::Text(QStringLiteral("FormTurnier"), QString::fromLatin1(id), aSprache);
}

void TFormTurnier::LogPaneEinrichten(QPlainTextEdit* aPane)
{
    aPane->setFont(schriften::Mono(9));
    // Bounded: a long tournament day must not grow the panes without end.
    aPane->setMaximumBlockCount(MaxLogZeilen);
    aPane->setUndoRedoEnabled(false);
}

void TFormTurnier::SchreibeZeile(QPlainTextEdit* aPane, const QString& aZeile, int aFarbe)
{
    QTextDocument* dokument = aPane->document();
    QTextCursor cursor(dokument);
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(farben::AusTColor(aFarbe));
    // The first line goes into the empty first paragraph, every later one into a new one.
    if (!dokument->isEmpty())
        cursor.insertBlock();
    cursor.insertText(aZeile, format);
}

void TFormTurnier::WriteUploadLog(int aLevel, const QString& aText)
{
    SchreibeZeile(FUi->RichEditUpload, AntwortZeile(aLevel, aText, QDateTime::currentDateTime()), AntwortFarbe(aLevel));
    FUi->LblStatus->setText(aText);
}

void TFormTurnier::WriteKozoomLog(int aLevel, const QString& aText)
{
    SchreibeZeile(FUi->RichEditKozoomLog, AntwortZeile(aLevel, aText, QDateTime::currentDateTime()),
                  AntwortFarbe(aLevel));
    RichEditZumEnde(FUi->RichEditKozoomLog);
}

void TFormTurnier::WriteTamberinLog(int aLevel, const QString& aText)
{
    SchreibeZeile(FUi->RichEditTamberinLog, AntwortZeile(aLevel, aText, QDateTime::currentDateTime()),
                  AntwortFarbe(aLevel));
    RichEditZumEnde(FUi->RichEditTamberinLog);
}

void TFormTurnier::WriteStatusLog(const QString& aText)
{
    SchreibeZeile(FUi->RichEditStatus, MeldungUebersetzen(aText, FMenueUebersetzer.Sprache()), kSchwarz);
}

void TFormTurnier::LogfehlerAnzeigen(const QString& aText)
{
    if (!FAufgebaut) {
        FOffeneLogfehler << aText;
        return;
    }
    FUi->LblStatus->setText(aText);
    SchreibeZeile(FUi->RichEditStatus, AntwortZeile(AntwortFehler, aText, QDateTime::currentDateTime()),
                  AntwortFarbe(AntwortFehler));
}

void TFormTurnier::WriteLivetickerLog(const QString& aText)
{
    SchreibeZeile(FUi->RichEditLiveticker, aText, kSchwarz);
}

void TFormTurnier::SpeicherfehlerAnzeigen(const QString& aFehler)
{
    if (aFehler.isEmpty()) {
        if (FSpeicherfehler)
            FUi->LblStatus->clear();
        FSpeicherfehler = false;
        return;
    }
    const QString text = FMenueUebersetzer.GetTextOrDefault(QStringLiteral("TurnierstandNichtGespeichert"))
                             .arg(MeldungUebersetzen(aFehler, FMenueUebersetzer.Sprache()));
    FUi->LblStatus->setText(text);
    // The first failure is told at once; the status line keeps it until a write succeeds again.
    const bool erster = !FSpeicherfehler;
    FSpeicherfehler = true;
    if (erster && FDaten && FDaten->Rueckfrage())
        (void)FDaten->Rueckfrage()->Bestaetigen(text, TRueckfrageKnoepfe::Ok);
}

void TFormTurnier::ShowDatenbankStatus(TDatenbankStatus aStatus, const QString& aText)
{
    // The worker reports in German; the status line speaks the program's language and keeps
    // the German words for a later change of language.
    FUi->LblStatus->setText(MeldungUebersetzen(aText, FMenueUebersetzer.Sprache()));
    FUi->LblStatus->setProperty(kStatusMeldungTformturnierAntworten, aText);
    // The state comes with the message, read by the worker on its own thread; without a
    // database object the label stays as it is.
    const TDaten* daten = Daten();
    if (daten && daten->MultiuserServer() && aStatus != TDatenbankStatus::Keine)
        FUi->LblStatusDatenbank->setText(DatenbankstatusText(aStatus, FMenueUebersetzer.Sprache()));
}
