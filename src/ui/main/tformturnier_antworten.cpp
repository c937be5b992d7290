// The main window's log panes and status labels: every worker reply the worker bus routes here.

#include "ui/main/tformturnier.h"

#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <utility>

#include "db/tdatenbankworker.h"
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

QString TFormTurnier::WorkerantwortInSprache(const QString& aText, TSprache aSprache)
{
    // The texts the workers send whole, from their catalogue context.
    static const char* const ids[] = {"IDS_16", "IDS_34", "IDS_37", "TischzuordnungSpeichern"};
    const QString kontext = QStringLiteral("FormTurnier");
    qsizetype anfang = 0;
    if (aText.startsWith(QLatin1Char('['))) {
        const qsizetype ende = aText.indexOf(QStringLiteral("] "));
        if (ende > 0)
            anfang = ende + 2;
    }
    const QStringView rest = QStringView(aText).mid(anfang);
    for (const char* id : ids) {
        const QString schluessel = QString::fromLatin1(id);
        for (const TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
            if (rest == TTextKatalog::Text(kontext, schluessel, sprache))
                return aText.left(anfang) + TTextKatalog::Text(kontext, schluessel, aSprache);
        }
    }
    return aText;
}

void TFormTurnier::WriteUploadLog(int aLevel, const QString& aText)
{
    // A reply posted before a change of language comes in the language it was posted in.
    const QString text = WorkerantwortInSprache(aText, FMenueUebersetzer.Sprache());
    SchreibeZeile(FUi->RichEditUpload, AntwortZeile(aLevel, text, QDateTime::currentDateTime()), AntwortFarbe(aLevel));
    FUi->LblStatus->setText(text);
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

void TFormTurnier::AktionNichtZustellbar(const QString& aBeschreibung, const QString& aGrund)
{
    const TSprache sprache = FMenueUebersetzer.Sprache();
    // The worker's own reasons by their constants, whatever their German words; anything else
    // (the server's refusal in its own words) as the catalogue's messages know it, or as it is.
    const std::pair<const QString*, const char*> gruende[] = {
        {&TDatenbankWorker::GrundKeineTurnierID, "GrundKeineTurnierID"},
        {&TDatenbankWorker::GrundOhneOrdnerGeschlossen, "GrundOhneOrdnerGeschlossen"}};
    QString grund;
    for (const auto& [deutsch, id] : gruende) {
        if (aGrund == *deutsch)
            grund = FMenueUebersetzer.GetTextOrDefault(QString::fromLatin1(id));
    }
    if (grund.isEmpty() && aGrund.startsWith(TDatenbankWorker::GrundNichtAbgelegt)) {
        grund = FMenueUebersetzer.GetTextOrDefault(QStringLiteral("GrundNichtAbgelegt"))
                    .arg(MeldungUebersetzen(aGrund.mid(TDatenbankWorker::GrundNichtAbgelegt.size()), sprache));
    }
    if (grund.isEmpty())
        grund = MeldungUebersetzen(aGrund, sprache);
    SchreibeZeile(FUi->RichEditLiveticker,
                  FMenueUebersetzer.GetTextOrDefault(QStringLiteral("AktionNichtZustellbar"))
                      .arg(MeldungUebersetzen(aBeschreibung, sprache), grund),
                  kSchwarz);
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
    // The state comes with the message, read by the worker on its own thread.
    const TDaten* daten = Daten();
    if (daten && daten->MultiuserServer())
        DatenbanklabelSetzen(aStatus);
}

void TFormTurnier::DatenbanklabelSetzen(TDatenbankStatus aStatus)
{
    const TDaten* daten = Daten();
    // No database object while the program works with the central database: the server has
    // not answered since the start (the worker keeps trying), which the director reads as the
    // error it is, unless he switched the database off. Without the central database the label
    // stays as it is.
    if (aStatus == TDatenbankStatus::Keine) {
        if (!daten || !daten->MitDatenbank())
            return;
        aStatus = daten->DatenbankOffline() ? TDatenbankStatus::Offline : TDatenbankStatus::Fehler;
    }
    FUi->LblStatusDatenbank->setText(DatenbankstatusText(aStatus, FMenueUebersetzer.Sprache()));
}
