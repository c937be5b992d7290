/*
 * Turns play modes into XML and back, and loads, saves or creates the list of them. Loading runs
 * from SpielModiLaden through LeseDatei and SetSpielmodiFromXML to LeseSpielmodus, and the first
 * error travels back up as text and discards the whole list. Saving runs from SaveSpielmodiAsXML
 * through SpielmodiAlsXML to GetSpielModusAsXML. The element names written there must match those
 * LeseSpielmodus looks for, otherwise the program rejects its own file at the next start.
 */
#include "model/tspielmodus.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <pugixml.hpp>

#include <string>

#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"

namespace {

// The XML functions trace under this module name; loading and saving report under the next one.
const QString kXmlModul = QStringLiteral("XMLFunktionen");
const QString kDatenModul = QStringLiteral("TDaten");
// It is appended to the directory without a separator, so aConfigVerz must end with one.
const QString kDateiname = QStringLiteral("Spielmodi.xml");

void Trace(const QString& aModul, const QString& aText)
{
    TNxLogger* log = getDefaultLogger();
    if (log->isTrace())
        log->trace(aModul, aText, NXLCAT_NONE);
}

// An element without text gives an empty string, as does a null node.
QString Text(const pugi::xml_node& aKnoten)
{
    return QString::fromUtf8(aKnoten.child_value());
}

// The text of a required child element; an absent element is an error.
tl::expected<QString, QString> KindText(const pugi::xml_node& aModus, const char* aName)
{
    const pugi::xml_node kind = aModus.child(aName);
    if (!kind)
        return tl::make_unexpected(QStringLiteral("Element %1 fehlt").arg(QLatin1String(aName)));
    // An element that is present but empty passes here with an empty text. That is accepted for
    // the name, while Zahl and Wahrheitswert reject it.
    return Text(kind);
}

// Accepts a decimal number with white space around it: " 5 " gives 5, while "5.0", an empty text
// or a value beyond the range of int is an error. aName serves only the message.
tl::expected<int, QString> Zahl(const QString& aText, const char* aName)
{
    bool ok = false;
    const int zahl = aText.trimmed().toInt(&ok, 10);
    if (!ok)
        return tl::make_unexpected(
            QStringLiteral("'%1' ist kein gültiger Integerwert (%2)").arg(aText, QLatin1String(aName)));
    return zahl;
}

// Takes the words in upper or lower case and also whole numbers: "TRUE" and "-1" give true, "0"
// gives false, "ja" is an error.
tl::expected<bool, QString> Wahrheitswert(const QString& aText, const char* aName)
{
    const QString text = aText.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int zahl = text.toInt(&ok, 10);
    if (!ok)
        return tl::make_unexpected(
            QStringLiteral("'%1' ist kein gültiger boolescher Wert (%2)").arg(aText, QLatin1String(aName)));
    return zahl != 0;
}

// Children are looked up by name, so their order in the file does not matter and unknown ones are
// ignored. The name of aModus itself is not checked. On an error the half-filled mode is freed
// with its unique_ptr.
tl::expected<std::unique_ptr<TSpielmodus>, QString> LeseSpielmodus(const pugi::xml_node& aModus)
{
    auto modus = std::make_unique<TSpielmodus>();
    const pugi::xml_attribute id = aModus.attribute("ModusID");
    if (!id)
        return tl::make_unexpected(QStringLiteral("Attribut ModusID fehlt"));
    const auto modusId = Zahl(QString::fromUtf8(id.value()), "ModusID");
    if (!modusId)
        return tl::make_unexpected(modusId.error());
    modus->SetModusID(*modusId);

    const auto bezeichnung = KindText(aModus, "Bezeichnung");
    if (!bezeichnung)
        return tl::make_unexpected(bezeichnung.error());
    modus->SetBezeichnung(*bezeichnung);

    struct TZahlFeld {
        const char* name;
        void (TSpielmodus::*setze)(int);
    };
    // Each row ties an element name to the setter for its value. Every element listed is required:
    // after adding a row, files written without that element are rejected as a whole, and
    // GetSpielModusAsXML must write it too.
    static constexpr TZahlFeld zahlen[] = {
        {"AnzahlSaetze", &TSpielmodus::SetAnzahlSaetze},
        {"ToreSatzgewinn", &TSpielmodus::SetToreSatzgewinn},
        {"MaxToreEntscheidungssatz", &TSpielmodus::SetMaxToreEntscheidungssatz},
    };
    for (const TZahlFeld& feld : zahlen) {
        const auto text = KindText(aModus, feld.name);
        if (!text)
            return tl::make_unexpected(text.error());
        const auto wert = Zahl(*text, feld.name);
        if (!wert)
            return tl::make_unexpected(wert.error());
        ((*modus).*feld.setze)(*wert);
    }

    struct TBoolFeld {
        const char* name;
        void (TSpielmodus::*setze)(bool);
    };
    // A table of its own, because these setters take bool and the texts go through Wahrheitswert.
    static constexpr TBoolFeld flags[] = {
        {"EntscheidungssatzVerl", &TSpielmodus::SetEntscheidungssatzVerl},
        {"UnentschiedenMoeglich", &TSpielmodus::SetUnentschiedenMoeglich},
    };
    for (const TBoolFeld& feld : flags) {
        const auto text = KindText(aModus, feld.name);
        if (!text)
            return tl::make_unexpected(text.error());
        const auto wert = Wahrheitswert(*text, feld.name);
        if (!wert)
            return tl::make_unexpected(wert.error());
        ((*modus).*feld.setze)(*wert);
    }
    return modus;
}

void NeuesElement(pugi::xml_node& aEltern, const char* aName, const QString& aText)
{
    // The UTF-8 buffer lives until the end of this statement, which is enough because pugixml
    // copies the text into the document.
    aEltern.append_child(aName).text().set(aText.toUtf8().constData());
}

// Writes the words that Wahrheitswert reads back.
const char* BoolTextTspielmodus(bool aWert)
{
    return aWert ? "true" : "false";
}

// Collects the output of pugixml in memory. The library may deliver a document in several pieces,
// so each call appends to what is already there.
struct TByteArrayWriter : pugi::xml_writer {
    QByteArray daten;
    void write(const void* aDaten, size_t aGroesse) override
    {
        daten.append(static_cast<const char*>(aDaten), static_cast<qsizetype>(aGroesse));
    }
};

tl::expected<TSpielModi, QString> LeseDatei(const QString& aDatei)
{
    QFile datei(aDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return tl::make_unexpected(datei.errorString());
    const QByteArray inhalt = datei.readAll();
    pugi::xml_document dokument;
    const pugi::xml_parse_result ergebnis =
        dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size()));
    // Stops on malformed XML; the message gives the parser's reason and the offset at which it
    // stopped.
    if (!ergebnis)
        return tl::make_unexpected(QStringLiteral("%1 an Position %2")
                                       .arg(QString::fromUtf8(ergebnis.description()))
                                       .arg(ergebnis.offset));
    const pugi::xml_node wurzel = dokument.document_element();
    // A null node has an empty name, so this test also covers a missing document element. The
    // std::string makes it a comparison of characters, not of pointers.
    if (std::string(wurzel.name()) != "Spielmodi")
        return tl::make_unexpected(QStringLiteral("Dokumentelement Spielmodi fehlt"));
    // The modes hold their own copies of all texts, so the list outlives the document, which is
    // destroyed on return.
    return SetSpielmodiFromXML(wurzel);
}

} // namespace

TSpielmodus::TSpielmodus(int aModusID, const QString& aBezeichnung, int aAnzahlSaetze, int aToreSatzgewinn,
                         bool aEntscheidungssatzVerl, int aMaxToreEntscheidungssatz, bool aUnentschiedenMoeglich)
    : FModusID(aModusID)
    , FBezeichnung(aBezeichnung)
    , FAnzahlSaetze(aAnzahlSaetze)
    , FToreSatzgewinn(aToreSatzgewinn)
    , FEntscheidungssatzVerl(aEntscheidungssatzVerl)
    , FMaxToreEntscheidungssatz(aMaxToreEntscheidungssatz)
    , FUnentschiedenMoeglich(aUnentschiedenMoeglich)
{
}

// The list keeps ownership; the caller must not delete the mode.
TSpielmodus* TSpielModi::Spielmodus(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return fModi[static_cast<std::size_t>(aIndex)].get();
}

// The whole name has to match. If two modes share a name, the later one can be reached only by its
// index.
int TSpielModi::IndexOf(const QString& aBezeichnung) const
{
    for (std::size_t i = 0; i < fModi.size(); ++i) {
        if (fModi[i]->Bezeichnung().compare(aBezeichnung, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// aModus must not be null, since IndexOf and SpielmodiAlsXML dereference each entry. The returned
// pointer stays valid while the list grows, because the vector then moves the unique_ptrs and not
// the modes. Neither ids nor names are checked for duplicates.
TSpielmodus* TSpielModi::Add(std::unique_ptr<TSpielmodus> aModus)
{
    fModi.push_back(std::move(aModus));
    return fModi.back().get();
}

// The arguments are id, name, most sets, goals per set, extension of the deciding set, its goal
// limit and whether a draw is possible.
TSpielModi ErstelleStandardSpielmodi()
{
    TSpielModi modi;
    modi.Add(std::make_unique<TSpielmodus>(
        1, QStringLiteral("2 Gewinnsätze bis 5, inkl. Verlängerung im Entscheidungssatz und Unentschieden"), 3, 5,
        true, 8, true));
    // Two winning sets need at most three, as 1:1 leaves one deciding set. In the same way three
    // winning sets in the next mode need at most five.
    modi.Add(std::make_unique<TSpielmodus>(
        2, QStringLiteral("2 Gewinnsätze bis 5, inkl. Verlängerung im Entscheidungssatz bis max. 8"), 3, 5, true, 8,
        false));
    modi.Add(std::make_unique<TSpielmodus>(
        3, QStringLiteral("3 Gewinnsätze bis 5, inkl. Verlängerung im Entscheidungssatz bis max. 8"), 5, 5, true, 8,
        false));
    // Without an extension the limit equals the goals that win the set, here 7. The mode after it
    // allows the extension and so has 8.
    modi.Add(std::make_unique<TSpielmodus>(4, QStringLiteral("1 Satz bis 7, inkl. Unentschieden"), 1, 7, false, 7,
                                           true));
    modi.Add(std::make_unique<TSpielmodus>(5, QStringLiteral("1 Satz bis 7, inkl. Verlängerung bis max. 8"), 1, 7,
                                           true, 8, false));
    return modi;
}

// aEltern is a light handle, so passing it by value still changes the caller's document. The
// returned handle is valid only as long as that document.
pugi::xml_node GetSpielModusAsXML(pugi::xml_node aEltern, const TSpielmodus& aModus)
{
    Trace(kXmlModul, QStringLiteral("Funktion GetSpielModusAsXML wird gestartet."));
    pugi::xml_node element = aEltern.append_child("Spielmodus");
    element.append_attribute("ModusID").set_value(aModus.ModusID());
    NeuesElement(element, "Bezeichnung", aModus.Bezeichnung());
    element.append_child("AnzahlSaetze").text().set(aModus.AnzahlSaetze());
    element.append_child("ToreSatzgewinn").text().set(aModus.ToreSatzgewinn());
    element.append_child("EntscheidungssatzVerl").text().set(BoolTextTspielmodus(aModus.EntscheidungssatzVerl()));
    element.append_child("MaxToreEntscheidungssatz").text().set(aModus.MaxToreEntscheidungssatz());
    element.append_child("UnentschiedenMoeglich").text().set(BoolTextTspielmodus(aModus.UnentschiedenMoeglich()));
    Trace(kXmlModul, QStringLiteral("Funktion GetSpielModusAsXML wird beendet."));
    return element;
}

tl::expected<TSpielModi, QString> SetSpielmodiFromXML(const pugi::xml_node& aSpielmodi)
{
    Trace(kXmlModul, QStringLiteral("Funktion SetSpielmodiFromXML wird gestartet."));
    TSpielModi modi;
    for (const pugi::xml_node& kind : aSpielmodi.children()) {
        // Comments and loose text between the elements are skipped. Every element counts as a play
        // mode, whatever its name.
        if (kind.type() != pugi::node_element)
            continue;
        auto modus = LeseSpielmodus(kind);
        // One bad mode drops those already read as well, so the caller gets the complete list or
        // none.
        if (!modus)
            return tl::make_unexpected(modus.error());
        modi.Add(std::move(*modus));
    }
    Trace(kXmlModul, QStringLiteral("Funktion SetSpielmodiFromXML wird beendet."));
    return modi;
}

QByteArray SpielmodiAlsXML(const TSpielModi& aSpielModi)
{
    pugi::xml_document dokument;
    // The declaration has to be the first node, since nodes are written in document order. As it
    // is present, pugixml does not add one of its own when saving.
    pugi::xml_node deklaration = dokument.append_child(pugi::node_declaration);
    deklaration.append_attribute("version").set_value("1.0");
    deklaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node wurzel = dokument.append_child("Spielmodi");
    // The index stays below Count(), so Spielmodus does not return nullptr here.
    for (int i = 0; i < aSpielModi.Count(); ++i)
        GetSpielModusAsXML(wurzel, *aSpielModi.Spielmodus(i));
    TByteArrayWriter schreiber;
    dokument.save(schreiber, "  ", pugi::format_default, pugi::encoding_utf8);
    // Runs on the finished bytes, so one call covers the names of all modes before anyone writes
    // or uses the text.
    EntferneUnerlaubteXMLZeichen(schreiber.daten);
    return schreiber.daten;
}

tl::expected<void, QString> SaveSpielmodiAsXML(const TSpielModi& aSpielModi, const QString& aConfigVerz)
{
    const QString pfad = aConfigVerz + kDateiname;
    // QSaveFile writes to a temporary file, and only commit puts it in place of the old one. If a
    // step before that fails, the previous file stays as it was.
    QSaveFile datei(pfad);
    const QByteArray inhalt = SpielmodiAlsXML(aSpielModi);
    // The steps run in this order and stop at the first failure. Comparing the written length with
    // the size catches a partial write, which would otherwise be committed as a cut-off file.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() || !datei.flush()
        || !datei.commit()) {
        const QString fehler =
            QStringLiteral("Datei %1 konnte nicht geschrieben werden: %2").arg(pfad, datei.errorString());
        getDefaultLogger()->error(kDatenModul, fehler, NXLCAT_NONE);
        return tl::make_unexpected(fehler);
    }
    return {};
}

TSpielModi SpielModiLaden(const QString& aConfigVerz)
{
    TNxLogger* log = getDefaultLogger();
    const QString pfad = aConfigVerz + kDateiname;
    // Tells a missing file, which is normal at a first start, from one that exists but cannot be
    // read; only the latter is put aside.
    if (QFile::exists(pfad)) {
        tl::expected<TSpielModi, QString> modi = LeseDatei(pfad);
        // The list holds unique_ptrs and cannot be copied, so it is moved out of the result.
        if (modi)
            return std::move(*modi);

        // Keep the damaged file for the user to look at, and start with the built-in modes.
        const QString beiseite = pfad + QStringLiteral(".defekt-")
                                 + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
        // Logged before the renaming, so the reason is on record whether or not that succeeds.
        log->warn(kDatenModul, QStringLiteral("Datei %1 kann nicht gelesen werden: %2").arg(pfad, modi.error()),
                  NXLCAT_STARTUP);
        // This must come before the saving below, which would replace the damaged file.
        // QFile::rename does not overwrite an existing target but fails, and the time down to the
        // millisecond keeps the names of several damaged files apart.
        if (!QFile::rename(pfad, beiseite)) {
            // The damaged file stays where it is; it is not overwritten.
            log->warn(kDatenModul,
                      QStringLiteral("Datei %1 kann nicht in %2 umbenannt werden; die Standard-Spielmodi werden "
                                     "verwendet, aber nicht gespeichert")
                          .arg(pfad, beiseite),
                      NXLCAT_STARTUP);
            // Returns without saving, because the path is still taken by the damaged file. The
            // next start will try to read it again.
            return ErstelleStandardSpielmodi();
        }
        log->warn(kDatenModul,
                  QStringLiteral("Datei %1 wurde in %2 umbenannt; die Standard-Spielmodi werden verwendet")
                      .arg(pfad, beiseite),
                  NXLCAT_STARTUP);
    }
    // Reached when there was no file or it has been moved away, so the new file takes a free path.
    TSpielModi modi = ErstelleStandardSpielmodi();
    (void)SaveSpielmodiAsXML(modi, aConfigVerz); // logged there; the modes are in use either way
    return modi;
}
