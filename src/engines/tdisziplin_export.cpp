// Result exports of a discipline: "sport" XML documents for the federation's web site and the
// printable PDF lists. Every export is built from the live discipline on the thread that owns
// the tournament, so it sees one consistent state; the background worker only writes the
// finished bytes.

#include "engines/tdisziplin.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

#include <pugixml.hpp>

#include "engines/ergebnispdf.h"
#include "engines/spielerpass.h"
#include "engines/tkorunde.h"
#include "engines/tvorrunde.h"
#include "engines/uploadwert.h"
#include "model/ordnerpfad.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"
#include "utility/zahlentext.h"

namespace {

// Passed as the module name with each log entry written here, and to OrdnerAnlegen.
const QString ModulTdisziplinExport = QStringLiteral("TDisziplin");

using TExport = tl::expected<TExportDatei, QString>;

// ---- The "sport" document ------------------------------------------------------------------

class TByteArrayXMLWriter : public pugi::xml_writer
{
public:
    // pugixml hands over the saved document in pieces, so each call has to append; overwriting
    // would keep only the last piece.
    void write(const void* aDaten, size_t aGroesse) override
    {
        FDaten.append(static_cast<const char*>(aDaten), static_cast<qsizetype>(aGroesse));
    }
    // Collects UTF-8, not the final encoding; SportText converts it after the save.
    QByteArray FDaten;
};

// pugixml takes char text as UTF-8, so the QString is encoded here. Markup characters in a name
// need no care by the caller, since pugixml escapes them when saving.
void Attribut(pugi::xml_node aKnoten, const char* aName, const QString& aWert)
{
    // The temporary byte array lives only to the end of this statement, which is enough because
    // set_value copies the text into the document.
    aKnoten.append_attribute(aName).set_value(aWert.toUtf8().constData());
}

void Attribut(pugi::xml_node aKnoten, const char* aName, int aWert)
{
    aKnoten.append_attribute(aName).set_value(aWert);
}

// Declaration (ISO-8859-1), the document type of "sport", the root and its one "disziplin"
// element with name and system; returns that element.
pugi::xml_node NeuesSportDokument(pugi::xml_document& aDokument, const QString& aName, const QString& aSystem)
{
    // Has to be appended first, as an XML declaration may only stand at the very start. Because
    // the document has its own declaration, pugixml adds none when saving. The encoding named here
    // is a promise that SportText keeps; saving the document by another route would break it.
    pugi::xml_node deklaration = aDokument.append_child(pugi::node_declaration);
    deklaration.append_attribute("version").set_value("1.0");
    deklaration.append_attribute("encoding").set_value("ISO-8859-1");
    aDokument.append_child(pugi::node_doctype).set_value("sport SYSTEM \"sport.dtd\"");
    pugi::xml_node disziplin = aDokument.append_child("sport").append_child("disziplin");
    Attribut(disziplin, "name", aName);
    Attribut(disziplin, "system", aSystem);
    return disziplin;
}

// The document as indented ISO-8859-1 text. A character outside Latin-1 (a name like
// "Çağlar") is written as a character reference, so that it survives the declared encoding.
QByteArray SportText(const pugi::xml_document& aDokument)
{
    TByteArrayXMLWriter schreiber;
    // Saved as UTF-8 although the declaration says ISO-8859-1: pugixml's own Latin-1 output would
    // replace characters above 255 with "?", and they could no longer be turned into references.
    aDokument.save(schreiber, "  ", pugi::format_default, pugi::encoding_utf8);
    // Works on the UTF-8 bytes, so it has to run before they are decoded and rewritten as Latin-1.
    EntferneUnerlaubteXMLZeichen(schreiber.FDaten, true);
    const QString text = QString::fromUtf8(schreiber.FDaten);
    QByteArray latin1;
    // Only a starting size: a character reference takes several bytes, and the array grows when
    // needed.
    latin1.reserve(text.size());
    // Goes by code points, not by QChar: a character beyond U+FFFF is two QChars and would
    // otherwise become two invalid references. For example "Ç" is 199 and becomes the single byte
    // C7, while "ğ" is 287 and becomes "&#287;".
    for (const uint zeichen : text.toUcs4()) {
        if (zeichen < 0x100)
            latin1.append(static_cast<char>(zeichen));
        else
            latin1.append("&#" + QByteArray::number(zeichen) + ';');
    }
    return latin1;
}

// ---- Settings and the tournament -----------------------------------------------------------

int VerbandsVersion()
{
    // Without application data the version falls back to 1, so the exports can still be built.
    const TDaten* daten = Daten();
    return daten ? daten->Einstellungen().VerbandsVersion() : 1;
}

// May return null, either because there is no application data or because no tournament is
// running. Callers have to check.
const TTurnier* LaufendesTurnier()
{
    const TDaten* daten = Daten();
    return daten ? daten->Turnier() : nullptr;
}

// The running tournament's results folder (ending in "/").
tl::expected<QString, QString> Ergebnisordner()
{
    // No tournament and a tournament without a results folder give the same error, so callers need
    // to handle only one case.
    const TTurnier* turnier = LaufendesTurnier();
    if (!turnier || turnier->ErgebnisVerz().isEmpty())
        return tl::make_unexpected(QStringLiteral("Kein Ergebnisverzeichnis für das laufende Turnier."));
    return turnier->ErgebnisVerz();
}

// A file of the discipline in the results folder: long name + "_" + aTeil, by the file-name
// rule; the name can never leave the folder.
tl::expected<QString, QString> Ergebnisdatei(const QString& aLangname, const QString& aTeil)
{
    const auto ordner = Ergebnisordner();
    if (!ordner)
        return tl::make_unexpected(ordner.error());
    // The ending is part of aTeil, so a long name "Doppel" with "Vorrunde.xml" goes into the rule
    // as "Doppel_Vorrunde.xml". An empty result means that no file name could be formed and is
    // turned into an error.
    const QString pfad = NameImOrdner(*ordner, aLangname + QLatin1Char('_') + aTeil);
    if (pfad.isEmpty())
        return tl::make_unexpected(QStringLiteral("Aus \"%1\" lässt sich kein Dateiname bilden.").arg(aLangname));
    return pfad;
}

// Whether aPfad names a file directly inside aOrdner whose name the file-name rule keeps.
bool LiegtImOrdner(const QString& aPfad, const QString& aOrdner)
{
    // Compares paths as text after making them absolute and resolving "." and "..". The file need
    // not exist yet, and symbolic links are not followed. A file in a subfolder fails, since its
    // parent is a different folder.
    const QFileInfo info(aPfad);
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(QDir(aOrdner).absolutePath()))
        return false;
    const QString name = info.fileName();
    // Sends the name through the file-name rule again and accepts it only if it comes back
    // unchanged. The leading "/" makes the whole last path component count; without it "a.xml"
    // would also match a result ending in "b_a.xml".
    return !name.isEmpty() && NameImOrdner(aOrdner, name).endsWith(QLatin1Char('/') + name);
}

// An XML export writes to the file it wrote before, so that renaming the discipline does not
// split one export into two files; a remembered name outside the results folder is not used.
// Otherwise the name is built and remembered.
tl::expected<QString, QString> GemerkteErgebnisdatei(const QString& aGemerkt, const QString& aLangname,
                                                     const QString& aTeil, const std::function<void(const QString&)>& aMerke)
{
    // The folder is fetched before the remembered name is looked at, so without a results folder
    // even a remembered file is refused.
    const auto ordner = Ergebnisordner();
    if (!ordner)
        return tl::make_unexpected(ordner.error());
    if (!aGemerkt.isEmpty()) {
        // The remembered path may come from a different results folder than the current one, so it
        // is tested on each export and not only when it is stored.
        if (LiegtImOrdner(aGemerkt, *ordner))
            return aGemerkt;
        if (TNxLogger* logger = getDefaultLogger())
            logger->warn(ModulTdisziplinExport,
                         QStringLiteral("Ergebnisdatei ") + aGemerkt
                             + QStringLiteral(" liegt nicht im Ergebnisverzeichnis; der Name wird neu gebildet."),
                         NXLCAT_NONE);
    }
    const auto pfad = Ergebnisdatei(aLangname, aTeil);
    // Remembered only on success; after an error the caller's stored name stays as it was. A
    // rejected old name is replaced here, so the warning above does not repeat for the same name.
    if (pfad)
        aMerke(*pfad);
    return pfad;
}

// ---- Teams and players ---------------------------------------------------------------------

QString SpielerName(const TSpieler& aSpieler)
{
    return aSpieler.Nachname() + QStringLiteral(", ") + aSpieler.Vorname();
}

// A missing team is not a bye. Code that needs a real team has to test for null as well, as
// MitZweiTeams does.
bool IstFreilos(const TTeam* aTeam)
{
    return aTeam && aTeam->TeamFreilos();
}

// A match the exports list: two teams, neither of them the bye team.
bool MitZweiTeams(const TSpiel* aSpiel)
{
    return aSpiel && aSpiel->Team1() && aSpiel->Team2() && !IstFreilos(aSpiel->Team1()) && !IstFreilos(aSpiel->Team2());
}

// ---- Brackets ------------------------------------------------------------------------------

const char* const KORundenNamen[] = {"Profi", "Amateur", "Neuling"};
// Both tables are indexed directly with the bracket ID, so their order has to follow the TKORunde
// constants and GueltigeKORunde has to be asked before any access.
const char* const KORundenTitel[] = {"Profirunde", "Amateurrunde", "Neulingerunde"};

// Guards the table accesses and also the choice of the remembered file name in
// GetKORundeXMLExport, where any ID other than Profi and Amateur is taken for Rookie.
bool GueltigeKORunde(int aKORundenID)
{
    return aKORundenID >= TKORunde::Profi && aKORundenID <= TKORunde::Rookie;
}

// The matches of a bracket as "runde" elements; "no" of the matches counts through the file.
class TKORundenSchreiber
{
public:
    // Keeps a reference to the bracket, which has to outlive the writer. The node is only a
    // handle, so its copy still writes into the caller's document.
    TKORundenSchreiber(pugi::xml_node aDisziplin, const TKORunde& aRunde) : FDisziplin(aDisziplin), FRunde(aRunde) {}

    void Schreibe()
    {
        if (FRunde.DoppelKO())
            DoppelKO();
        else
            SingleKO();
    }

private:
    // Returns null for a level that does not exist. The callers have created the "runde" element
    // by then, so such a level appears as an empty round and the numbering of the others does not
    // shift.
    const std::vector<TSpiel*>* Ebene(int aEbene) const
    {
        const auto& runden = FRunde.Runden();
        if (aEbene < 0 || aEbene >= static_cast<int>(runden.size()))
            return nullptr;
        return &runden[static_cast<std::size_t>(aEbene)];
    }

    // Dereferences both teams, so it may only be called for matches that passed MitZweiTeams.
    void Spiel(pugi::xml_node aRunde, const TSpiel& aSpiel)
    {
        pugi::xml_node spiel = aRunde.append_child("spiel");
        Attribut(spiel, "heim", aSpiel.Team1()->GetTeamnameForXML(false));
        Attribut(spiel, "gast", aSpiel.Team2()->GetTeamnameForXML(false));
        // Counted only when a match is really written, so skipped matches leave no gaps in "no".
        Attribut(spiel, "no", ++FZaehler);
        for (const auto& [nummer, satz] : aSpiel.Saetze()) {
            pugi::xml_node element = spiel.append_child("satz");
            Attribut(element, "heim", satz.ToreTeam1());
            Attribut(element, "gast", satz.ToreTeam2());
        }
    }

    pugi::xml_node Runde(int aNummer)
    {
        pugi::xml_node runde = FDisziplin.append_child("runde");
        Attribut(runde, "no", aNummer);
        return runde;
    }

    // Levels 0 .. n - 1; the last one holds the final and the third-place match. Only
    // finished matches.
    void SingleKO()
    {
        const int n = FRunde.Rundenanzahl();
        if (n <= 0)
            return;
        const auto beendet = [](const TSpiel* aSpiel) { return MitZweiTeams(aSpiel) && aSpiel->Beendet(); };
        for (int i = 0; i < n - 1; ++i) {
            // Numbers the early levels so that they end right below the two fixed rounds. With n =
            // 4 the levels 0, 1 and 2 get 19995, 19996 and 19997, followed by 19998 for third
            // place and 19999 for the final. With n = 1 the loop does not run and only the two
            // fixed rounds remain.
            pugi::xml_node runde = Runde(19999 - n + i);
            if (const auto* spiele = Ebene(i)) {
                for (const TSpiel* spiel : *spiele) {
                    if (beendet(spiel))
                        Spiel(runde, *spiel);
                }
            }
        }
        // Both elements are created before any match is looked at, so they are in the file, in
        // this order, even while neither match is finished.
        pugi::xml_node platz3 = Runde(19998);
        pugi::xml_node finale = Runde(19999);
        if (const auto* spiele = Ebene(n - 1)) {
            // Two passes over the same level: first the matches that are not the final, then the
            // final. This keeps "no" rising in document order, whatever order the level stores its
            // matches in.
            for (const bool istFinale : {false, true}) {
                for (const TSpiel* spiel : *spiele) {
                    if (beendet(spiel) && spiel->Finale() == istFinale)
                        Spiel(istFinale ? finale : platz3, *spiel);
                }
            }
        }
    }

    // Winners' levels from the first to the final, each winners' level between them followed
    // by the two losers' levels it feeds, in playing order. Every match with two teams.
    void DoppelKO()
    {
        // The winners' levels start at index e and run up to the last level; the losers' levels
        // lie below e and are played from e - 1 down to 0.
        const int e = FRunde.NrErsteRunde();
        const int letzte = FRunde.Rundenanzahl() - 1;
        // Rounds are numbered in the order they are written, not by level index.
        int nummer = 0;
        const auto ebene = [&](int aEbene) {
            pugi::xml_node runde = Runde(++nummer);
            if (const auto* spiele = Ebene(aEbene)) {
                for (const TSpiel* spiel : *spiele) {
                    if (MitZweiTeams(spiel))
                        Spiel(runde, *spiel);
                }
            }
        };
        for (int i = e; i <= letzte; ++i) {
            ebene(i);
            // The first winners' level and the final have no losers' levels written after them.
            // With e = 4 and 8 levels, i = 5 adds levels 3 and 2, and i = 6 adds levels 1 and 0.
            // The whole order is 4, 5, 3, 2, 6, 1, 0, 7, numbered as rounds 1 to 8.
            if (i > e && i < letzte) {
                ebene(3 * e - 2 * i + 1);
                ebene(3 * e - 2 * i);
            }
        }
    }

    pugi::xml_node FDisziplin;
    const TKORunde& FRunde;
    // Shared by all rounds of one writer and not reset between them; a new document needs a new
    // writer.
    int FZaehler = 0;
};

// ---- Common steps --------------------------------------------------------------------------

TErgebnisPDFListe NeueListe(const QString& aTitel)
{
    // Without a running tournament the list still gets its title, while name and date keep their
    // defaults.
    TErgebnisPDFListe liste;
    if (const TTurnier* turnier = LaufendesTurnier()) {
        liste.Turniername = turnier->Name();
        if (turnier->Turnierstart().isValid())
            liste.Datum = turnier->Turnierstart().toString(QStringLiteral("dd.MM.yyyy"));
    }
    liste.Titel = aTitel;
    return liste;
}

// The path is settled first, so no PDF is rendered when there is nowhere to put it. The name is
// built afresh from aLangname each time and not remembered, so a renamed discipline gets a new PDF
// file.
TExport PDFExport(const QString& aLangname, const QString& aTeil, const TErgebnisPDFListe& aListe)
{
    const auto pfad = Ergebnisdatei(aLangname, aTeil);
    if (!pfad)
        return tl::make_unexpected(pfad.error());
    auto inhalt = ErstelleErgebnisPDF(aListe);
    if (!inhalt)
        return tl::make_unexpected(inhalt.error());
    return TExportDatei{*pfad, std::move(*inhalt)};
}

// Monster-DYP placings: one "meldung" per entry with its (first) player, by list position.
TExport MonsterDYPPlatzierungen(const std::vector<TTeam*>& aListe, const QString& aSystem, const QString& aPfad)
{
    pugi::xml_document dokument;
    pugi::xml_node disziplin = NeuesSportDokument(dokument, QStringLiteral("Monster-DYP"), aSystem);
    const int version = VerbandsVersion();
    int platz = 0;
    // Entries without a team or a first player are skipped before the place is counted, so the
    // places stay consecutive: A, an empty entry and B give A place 1 and B place 2.
    for (const TTeam* team : aListe) {
        const TSpieler* spieler = team ? team->Spieler1() : nullptr;
        if (!spieler)
            continue;
        pugi::xml_node meldung = disziplin.append_child("meldung");
        Attribut(meldung, "name", SpielerName(*spieler));
        Attribut(meldung, "platz", ++platz);
        SpielerElement(meldung, *spieler, version);
    }
    return TExportDatei{aPfad, SportText(dokument)};
}

// Takes the finished export or its error. A failed export is logged with the discipline's name and
// passed on without touching the disk; the result of writing goes back to the caller.
tl::expected<void, QString> Speichere(const TExport& aExport, const TDisziplin& aDisziplin, const QString& aWas)
{
    if (!aExport) {
        if (TNxLogger* logger = getDefaultLogger())
            logger->error(ModulTdisziplinExport,
                          QStringLiteral("Fehler beim speichern von [") + aDisziplin.Bezeichnung() + QStringLiteral("] ")
                              + aWas + QStringLiteral(": ") + aExport.error(),
                          NXLCAT_NONE);
        return tl::make_unexpected(aExport.error());
    }
    // The results folder may not exist yet, so it is created before the file is written.
    OrdnerAnlegen(QFileInfo(aExport->Datei).path(), ModulTdisziplinExport);
    return SchreibeDateiAtomar(aExport->Datei, aExport->Inhalt);
}

} // namespace

// ---- Standings -----------------------------------------------------------------------------

void TDisziplin::GetPlatzierungenAsXML(pugi::xml_node& aRoot) const
{
    const int version = VerbandsVersion();
    int platz = 0;
    // The place is the position among the teams really listed. Missing teams and the bye team are
    // skipped before the counter moves, so they leave no gap.
    for (const TTeam* team : FPlatzierungen) {
        if (!team || team->TeamFreilos())
            continue;
        pugi::xml_node meldung = aRoot.append_child("meldung");
        Attribut(meldung, "name", team->GetTeamnameForXML(false));
        Attribut(meldung, "platz", ++platz);
        // Either player can be missing, in which case the entry simply has fewer player elements.
        for (const TSpieler* spieler : {team->Spieler1(), team->Spieler2()}) {
            if (spieler)
                SpielerElement(meldung, *spieler, version);
        }
    }
}

// ---- XML -----------------------------------------------------------------------------------

bool TDisziplin::VorrundeZwischenergebnis() const
{
    // The standings count as provisional once the next round has matches, running or finished. A
    // next round that exists but has no matches yet does not count.
    const TVorrunde* naechste = NaechsteRunde();
    return naechste && (!naechste->SpieleAktuell().empty() || !naechste->SpieleBeendet().empty());
}

// A value in aZwischenergebnis overrides the state found by VorrundeZwischenergebnis. Not const,
// because the file name may be stored in FErgebnisseVorrunde, and this happens even if the
// document is never written to disk.
tl::expected<TExportDatei, QString> TDisziplin::GetVorrundeXMLExport(std::optional<bool> aZwischenergebnis)
{
    const auto pfad = GemerkteErgebnisdatei(FErgebnisseVorrunde, ErgebnisName(), QStringLiteral("Vorrunde.xml"),
                                            [this](const QString& p) { FErgebnisseVorrunde = p; });
    if (!pfad)
        return tl::make_unexpected(pfad.error());
    pugi::xml_document dokument;
    pugi::xml_node disziplin =
        NeuesSportDokument(dokument, QStringLiteral("Vorrunde"), QStringLiteral("Schweizer System"));
    // The flag is written as the text "-1" for provisional and "0" for final, not as "true" or
    // "1".
    Attribut(disziplin, "zwischenergebnis",
             aZwischenergebnis.value_or(VorrundeZwischenergebnis()) ? QStringLiteral("-1") : QStringLiteral("0"));
    GetPlatzierungenAsXML(disziplin);
    // Rounds still being played are left out, so a provisional export lists the matches of
    // finished rounds only.
    for (const auto& [nummer, runde] : FVorrunden) {
        if (runde && runde->Beendet())
            runde->GetErgebnisseAsXML(disziplin);
    }
    return TExportDatei{*pfad, SportText(dokument)};
}

// Uses the same file name part as the normal preliminary export, but builds the name each time and
// leaves FErgebnisseVorrunde alone.
tl::expected<TExportDatei, QString> TDisziplin::GetMonsterDYPVorrundenplatzierungenXMLExport()
{
    const auto pfad = Ergebnisdatei(ErgebnisName(), QStringLiteral("Vorrunde.xml"));
    if (!pfad)
        return tl::make_unexpected(pfad.error());
    return MonsterDYPPlatzierungen(FPlatzierungen, QStringLiteral("Vorrunde"), *pfad);
}

// Takes the final placings, where the preliminary export takes FPlatzierungen, and goes to a file
// of its own.
tl::expected<TExportDatei, QString> TDisziplin::GetMonsterDYPEndplatzierungenXMLExport()
{
    const auto pfad = Ergebnisdatei(ErgebnisName(), QStringLiteral("Endergebnis.xml"));
    if (!pfad)
        return tl::make_unexpected(pfad.error());
    return MonsterDYPPlatzierungen(FEndPlatzierungen, QStringLiteral("KO-System"), *pfad);
}

tl::expected<TExportDatei, QString> TDisziplin::GetKORundeXMLExport(TKORunde& aKORunde)
{
    const int id = aKORunde.KORundenID();
    if (!GueltigeKORunde(id))
        return tl::make_unexpected(QStringLiteral("Unbekannte KO-Runde %1.").arg(id));
    // Points at this discipline's own field for the bracket, so each bracket remembers its file
    // separately. The lambda below writes through the pointer and is used only during that call.
    QString* gemerkt = id == TKORunde::Profi ? &FErgebnisseProfiKO
                       : id == TKORunde::Amateur ? &FErgebnisseAmateurKO
                                                 : &FErgebnisseRookieKO;
    const QString name = QLatin1String(KORundenNamen[id]);
    const auto pfad = GemerkteErgebnisdatei(*gemerkt, ErgebnisName(), name + QStringLiteral(".xml"),
                                            [gemerkt](const QString& p) { *gemerkt = p; });
    if (!pfad)
        return tl::make_unexpected(pfad.error());
    pugi::xml_document dokument;
    pugi::xml_node disziplin = NeuesSportDokument(dokument, name, QStringLiteral("KO-System"));
    // A Monster-DYP bracket is exported with placings only. Otherwise the placings come first and
    // the matches follow in the same "disziplin" element.
    if (FMonsterDYP) {
        aKORunde.GetMDYPPlatzierungenAsXML(disziplin, aKORunde.Beendet());
    } else {
        aKORunde.GetPlatzierungenAsXML(disziplin, aKORunde.Beendet());
        TKORundenSchreiber(disziplin, aKORunde).Schreibe();
    }
    return TExportDatei{*pfad, SportText(dokument)};
}

// ---- PDF -----------------------------------------------------------------------------------

tl::expected<TExportDatei, QString> TDisziplin::GetVorrundePDFExport(std::optional<bool> aZwischenergebnis)
{
    TErgebnisPDFListe liste = NeueListe((aZwischenergebnis.value_or(VorrundeZwischenergebnis())
                                             ? QStringLiteral("Zwischenergebnis ")
                                             : QStringLiteral("Endergebnis "))
                                        + FBezeichnungLang + QStringLiteral(" (Vorrunde)"));
    // The rows below supply their four values in this order; a column added or moved here needs
    // the same change there.
    liste.Spalten = {{QStringLiteral("Spiele"), 150},
                     {QStringLiteral("Siege"), 165},
                     {QStringLiteral("BHZ 1"), 180},
                     {QStringLiteral("BHZ 2"), 195}};
    liste.Zeilen.reserve(FPlatzierungen.size());
    int platz = 0;
    for (const TTeam* team : FPlatzierungen) {
        if (!team || team->TeamFreilos())
            continue;
        liste.Zeilen.push_back({QString::number(++platz) + QLatin1Char('.'),
                                team->GetTeamBezeichnung(true, false, false, false, false, false),
                                {QString::number(team->Spiele()), FormatFloatDelphi(u"0.#", team->Punkte()),
                                 FormatFloatDelphi(u"0.#", team->Buchholz1()),
                                 FormatFloatDelphi(u"0.#", team->Buchholz2())}});
    }
    return PDFExport(ErgebnisName(), QStringLiteral("Vorrunde.pdf"), liste);
}

// Checks the ID first, because the title is read from a table indexed with it.
tl::expected<TExportDatei, QString> TDisziplin::GetKORundePDFExport(TKORunde& aKORunde)
{
    const int id = aKORunde.KORundenID();
    if (!GueltigeKORunde(id))
        return tl::make_unexpected(QStringLiteral("Unbekannte KO-Runde %1.").arg(id));
    const QString titel = QLatin1String(KORundenTitel[id]);
    TErgebnisPDFListe liste =
        NeueListe(QStringLiteral("Endergebnis ") + FBezeichnungLang + QStringLiteral(" (") + titel + QLatin1Char(')'));
    const std::vector<TKOPlatzierungsEintrag> platzierungen = aKORunde.GetPlatzierungenAsStringList(aKORunde.Beendet());
    liste.Zeilen.reserve(platzierungen.size());
    for (const TKOPlatzierungsEintrag& eintrag : platzierungen) {
        if (!eintrag.Team || eintrag.Team->TeamFreilos())
            continue;
        // The place comes from the entry and is not counted here, so leaving out a bye team does
        // not renumber the others. No columns are defined, hence the empty value list.
        liste.Zeilen.push_back({QString::number(eintrag.Platz) + QLatin1Char('.'),
                                eintrag.Team->GetTeamBezeichnung(true, true, false, false, false, false),
                                {}});
    }
    return PDFExport(ErgebnisName(), titel + QStringLiteral(".pdf"), liste);
}

tl::expected<TExportDatei, QString> TDisziplin::GetEndplatzierungenPDFExport()
{
    TErgebnisPDFListe liste = NeueListe(QStringLiteral("Endergebnis ") + FBezeichnungLang);
    liste.Zeilen.reserve(FEndPlatzierungen.size());
    for (const TTeam* team : FEndPlatzierungen) {
        if (!team || team->TeamFreilos())
            continue;
        // The place is the text the team itself supplies, with no counter and no added dot, unlike
        // the other two lists.
        liste.Zeilen.push_back(
            {team->EndrundenPlatzierung(), team->GetTeamBezeichnung(true, true, false, false, false, false), {}});
    }
    return PDFExport(ErgebnisName(), QStringLiteral("Endergebnis.pdf"), liste);
}

// ---- Writing at once -----------------------------------------------------------------------

tl::expected<void, QString> TDisziplin::SaveVorrundeAsXML()
{
    // Builds and writes the file before returning, on the calling thread; PosteExport is the way
    // that leaves the writing to the worker.
    return Speichere(GetVorrundeXMLExport(), *this, QStringLiteral("Vorrundenergebnisse als XML-Datei"));
}

tl::expected<void, QString> TDisziplin::SaveKORundeAsXML(TKORunde& aKORunde)
{
    return Speichere(GetKORundeXMLExport(aKORunde), *this, QStringLiteral("KO-Runde als XML-Datei"));
}

tl::expected<void, QString> TDisziplin::SaveMonsterDYPVorrundenplatzierungenAsXML()
{
    return Speichere(GetMonsterDYPVorrundenplatzierungenXMLExport(), *this,
                     QStringLiteral("Monster-DYP-Vorrundenplatzierungen als XML-Datei"));
}

tl::expected<void, QString> TDisziplin::SaveMonsterDYPEndplatzierungenAsXML()
{
    return Speichere(GetMonsterDYPEndplatzierungenXMLExport(), *this,
                     QStringLiteral("Monster-DYP-Endplatzierungen als XML-Datei"));
}

tl::expected<void, QString> TDisziplin::SaveVorrundeAsPDF()
{
    return Speichere(GetVorrundePDFExport(), *this, QStringLiteral("Vorrundenergebnisse als PDF-Datei"));
}

tl::expected<void, QString> TDisziplin::SaveKORundeAsPDF(TKORunde& aKORunde)
{
    return Speichere(GetKORundePDFExport(aKORunde), *this, QStringLiteral("KO-Runde als PDF-Datei"));
}

tl::expected<void, QString> TDisziplin::SaveEndplatzierungenAsPDF()
{
    return Speichere(GetEndplatzierungenPDFExport(), *this, QStringLiteral("Endergebnis als PDF-Datei"));
}

// ---- Background worker ---------------------------------------------------------------------

void TDisziplin::PosteExport(int aNachricht, TKORunde* aKORunde, std::optional<bool> aZwischenergebnis)
{
    // Without a worker bus nothing is built, so no file name is remembered either.
    IWorkerBus* bus = WorkerBus();
    if (!bus)
        return;
    // Carries the finished bytes and the names by value, so the worker does not have to read the
    // discipline while it may be changing.
    TExportAuftrag auftrag;
    auftrag.DisziplinID = FID;
    auftrag.Bezeichnung = FBezeichnung;
    auftrag.BezeichnungLang = FBezeichnungLang;
    QStringList fehler;
    // Collects errors instead of stopping at the first one. The export is taken by value so that
    // its bytes can be moved into the order and not copied.
    const auto nimm = [&](TExport aExport) {
        if (aExport)
            auftrag.Dateien.push_back(std::move(*aExport));
        else
            fehler.push_back(aExport.error());
    };
    switch (aNachricht) {
    case NachrichtVorrundeExport:
        // For Monster-DYP aZwischenergebnis has no effect, since that document has no such flag.
        nimm(FMonsterDYP ? GetMonsterDYPVorrundenplatzierungenXMLExport() : GetVorrundeXMLExport(aZwischenergebnis));
        break;
    case NachrichtVorrundePDF:
        nimm(GetVorrundePDFExport(aZwischenergebnis));
        break;
    case NachrichtKORundeExport:
    case NachrichtKORundePDF:
        if (!aKORunde) {
            // The order is still posted, with this text and no file, so the receiver learns of the
            // failure.
            fehler.push_back(QStringLiteral("Keine KO-Runde für den Export angegeben."));
            break;
        }
        // Set before the export is tried, so the order names the bracket even when its export
        // fails.
        auftrag.KORundenID = aKORunde->KORundenID();
        nimm(aNachricht == NachrichtKORundeExport ? GetKORundeXMLExport(*aKORunde) : GetKORundePDFExport(*aKORunde));
        break;
    case NachrichtKORundenExport:
        // Brackets that do not exist are skipped without an error. If one of three exports fails,
        // the other two files are still posted together with its error text.
        for (TKORunde* runde : {FProfiKO.get(), FAmateurKO.get(), FRookieKO.get()}) {
            if (runde)
                nimm(GetKORundeXMLExport(*runde));
        }
        break;
    default:
        if (TNxLogger* logger = getDefaultLogger())
            logger->warn(ModulTdisziplinExport, QStringLiteral("Nachricht %1 ist kein Ergebnisexport.").arg(aNachricht), NXLCAT_NONE);
        // Unlike a failed export, an unknown message posts nothing at all.
        return;
    }
    // Stays empty when no export failed; otherwise it holds all messages in one text.
    auftrag.Fehler = fehler.join(QStringLiteral("; "));
    auftrag.Upload = UploadDisziplinWert(*this);
    // The message that chose the export is also the one posted, so the worker can tell the kinds
    // of order apart.
    bus->Post(WorkerTaskBackground, aNachricht, QVariant::fromValue(auftrag));
}
