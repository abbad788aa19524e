<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Core</name>
    <message>
        <source>Cannot find %s process &apos;%s&apos; in database &apos;%s&apos;. Processes will not be updated.</source>
        <translation>Der Prozess &apos;%1:s&apos; (%0:s) wurde in der Datenbank &apos;%2:s&apos; nicht gefunden. Die Prozesse werden nicht aktualisiert.</translation>
    </message>
    <message>
        <source>Chosen %sfile &apos;%s&apos; <byte value="xd"/>is too old (incompatible with current program version).</source>
        <translation>Die gewählte Datei &apos;%1:s&apos; <byte value="xd"/>ist zu alt (mit dieser Programmversion nicht verträglich).</translation>
    </message>
    <message>
        <source>Cannot find database file %s.</source>
        <translation>Die Datenbankdatei %s wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Cannot find project file %s.</source>
        <translation>Die Projektdatei %s wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Cannot find project file %s with additional life cycle when calculating life cycle &apos;%s&apos;.</source>
        <translation>Die Projektdatei %s mit dem zusätzlichen Lebenszyklus wurde bei der Berechnung des Lebenszyklus &apos;%s&apos; nicht gefunden.</translation>
    </message>
    <message>
        <source>Circular reference to life cycle &apos;%s&apos; (%s) in life cycle &apos;%s&apos;.</source>
        <translation>Zirkulärer Verweis auf den Lebenszyklus &apos;%s&apos; (%s) im Lebenszyklus &apos;%s&apos;.</translation>
    </message>
    <message>
        <source>Value is higher than 100. Value will be rounded to 100.</source>
        <translation>Der Wert ist größer als 100. Er wird auf 100 gerundet.</translation>
    </message>
    <message>
        <source>Value is lower than 0. Value will be rounded to 0.</source>
        <translation>Der Wert ist kleiner als 0. Er wird auf 0 gerundet.</translation>
    </message>
    <message>
        <source>Database &apos;%s&apos; already exists.</source>
        <translation>Die Datenbank &apos;%s&apos; ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>Remove database &apos;%s&apos;?</source>
        <translation>Datenbank &apos;%s&apos; entfernen?</translation>
    </message>
    <message>
        <source>The selected databases have the same name (&apos;%s&apos;). Continue?</source>
        <translation>Die gewählten Datenbanken haben denselben Namen (&apos;%s&apos;). Fortfahren?</translation>
    </message>
    <message>
        <source>Update all processes from database &apos;%s&apos; to database &apos;%s&apos;?</source>
        <translation>Alle Prozesse der Datenbank &apos;%s&apos; auf die Datenbank &apos;%s&apos; aktualisieren?</translation>
    </message>
    <message>
        <source>Data has changed. Cancel these changes?</source>
        <translation>Die Daten wurden geändert. Diese Änderungen verwerfen?</translation>
    </message>
    <message>
        <source>Cannot read database file %s:<byte value="xd"/>%s</source>
        <translation>Die Datenbankdatei %s kann nicht gelesen werden:<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>Chosen file &apos;%s&apos; is not a process database.</source>
        <translation>Die gewählte Datei &apos;%s&apos; ist keine Prozessdatenbank.</translation>
    </message>
    <message>
        <source>You cannot enter &apos;unknown&apos; in this field.</source>
        <translation>In diesem Feld kann nicht &apos;unbekannt&apos; eingegeben werden.</translation>
    </message>
    <message>
        <source>The clipboard does not contain a valid floating point value.</source>
        <translation>Die Zwischenablage enthält keine gültige Zahl.</translation>
    </message>
    <message>
        <source>The clipboard does not contain a valid percentage value.</source>
        <translation>Die Zwischenablage enthält keinen gültigen Prozentwert.</translation>
    </message>
    <message>
        <source>&apos;%s&apos; is not a valid integer value</source>
        <translation>&apos;%s&apos; ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>&apos;%s&apos; is not a valid date</source>
        <translation>&apos;%s&apos; ist kein gültiges Datum</translation>
    </message>
    <message>
        <source>Total impact per phase (in %s):</source>
        <translation>Gesamtwirkung je Phase (in %s):</translation>
    </message>
    <message>
        <source>Detailed impacts per phase (all scores in %s):</source>
        <translation>Wirkungen im Einzelnen je Phase (alle Werte in %s):</translation>
    </message>
    <message>
        <source>Data has changed. Save?</source>
        <translation>Die Daten wurden geändert. Speichern?</translation>
    </message>
    <message>
        <source>%s credit %s not shown</source>
        <translation>Gutschrift aus %0:s (%1:s) nicht dargestellt</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Ungültige Daten</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>Databases used:</source>
        <translation>Verwendete Datenbanken:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Methode:</translation>
    </message>
    <message>
        <source>Life cycle:</source>
        <translation>Lebenszyklus:</translation>
    </message>
    <message>
        <source>Production:</source>
        <translation>Herstellung:</translation>
    </message>
    <message>
        <source>Use:</source>
        <translation>Nutzung:</translation>
    </message>
    <message>
        <source>Disposal:</source>
        <translation>Entsorgung:</translation>
    </message>
    <message>
        <source>Life cycle</source>
        <translation>Lebenszyklus</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Herstellung</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Nutzung</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Entsorgung</translation>
    </message>
    <message>
        <source>Municipal</source>
        <translation>Siedlungsabfall</translation>
    </message>
    <message>
        <source>Household</source>
        <translation>Hausmüll</translation>
    </message>
    <message>
        <source>Recycling</source>
        <translation>Recycling</translation>
    </message>
    <message>
        <source>Incineration</source>
        <translation>Verbrennung</translation>
    </message>
    <message>
        <source>Landfill</source>
        <translation>Deponie</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Impact</source>
        <translation>Wirkung</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Cannot read project file %s with additional life cycle when calculating life cycle &apos;%s&apos;:<byte value="xd"/>%s</source>
        <translation>Die Projektdatei %s mit dem zusätzlichen Lebenszyklus kann bei der Berechnung des Lebenszyklus &apos;%s&apos; nicht gelesen werden:<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>Project file %s with additional life cycle is damaged (calculating life cycle &apos;%s&apos;):<byte value="xd"/>%s</source>
        <translation>Die Projektdatei %s mit dem zusätzlichen Lebenszyklus ist beschädigt (Berechnung des Lebenszyklus &apos;%s&apos;):<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>File %s with additional life cycle is a process database, not a project (calculating life cycle &apos;%s&apos;).</source>
        <translation>Die Datei %s mit dem zusätzlichen Lebenszyklus ist eine Prozessdatenbank, kein Projekt (Berechnung des Lebenszyklus &apos;%s&apos;).</translation>
    </message>
    <message>
        <source>File %s with additional life cycle is not a project file of this program (calculating life cycle &apos;%s&apos;).</source>
        <translation>Die Datei %s mit dem zusätzlichen Lebenszyklus ist keine Projektdatei dieses Programms (Berechnung des Lebenszyklus &apos;%s&apos;).</translation>
    </message>
    <message>
        <source>The total of life cycle &apos;%s&apos; (%s) is beyond what a project file can store; it is not taken over into life cycle &apos;%s&apos;.</source>
        <translation>Die Summe des Lebenszyklus &apos;%s&apos; (%s) ist größer, als eine Projektdatei speichern kann; sie wird nicht in den Lebenszyklus &apos;%s&apos; übernommen.</translation>
    </message>
    <message>
        <source>Cannot find %d processes in database &apos;%s&apos;. Processes will not be updated:</source>
        <translation>%d Prozesse wurden in der Datenbank &apos;%s&apos; nicht gefunden. Die Prozesse werden nicht aktualisiert:</translation>
    </message>
    <message>
        <source>%s process &apos;%s&apos;</source>
        <translation>%s-Prozess &apos;%s&apos;</translation>
    </message>
    <message>
        <source>%d lines were updated.</source>
        <translation>%d Zeilen wurden aktualisiert.</translation>
    </message>
    <message>
        <source>1 line was updated.</source>
        <translation>1 Zeile wurde aktualisiert.</translation>
    </message>
    <message>
        <source>Cannot move the electricity to &apos;%s&apos;. This project contains indicator values that are calculated with a different method (&apos;%s&apos;, the database &apos;%s&apos; uses &apos;%s&apos;).</source>
        <translation>Der Strom kann nicht auf &apos;%s&apos; umgestellt werden. Dieses Projekt enthält Indikatorwerte, die mit einer anderen Methode berechnet sind (&apos;%s&apos;, die Datenbank &apos;%s&apos; verwendet &apos;%s&apos;).</translation>
    </message>
    <message>
        <source>Cannot read project file %s:<byte value="xd"/>%s</source>
        <translation>Die Projektdatei %s kann nicht gelesen werden:<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>Project file %s is damaged:<byte value="xd"/>%s</source>
        <translation>Die Projektdatei %s ist beschädigt:<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>File %s is a process database, not a project.</source>
        <translation>Die Datei %s ist eine Prozessdatenbank, kein Projekt.</translation>
    </message>
    <message>
        <source>File %s is not a project file of this program.</source>
        <translation>Die Datei %s ist keine Projektdatei dieses Programms.</translation>
    </message>
    <message>
        <source>Date: %s</source>
        <translation>Datum: %s</translation>
    </message>
    <message>
        <source>Page: %d</source>
        <translation>Seite: %d</translation>
    </message>
    <message>
        <source>%s:  %s,  Method: %s</source>
        <translation>%s:  %s,  Methode: %s</translation>
    </message>
    <message>
        <source>.  #: One or more disposal indicator values are unknown.</source>
        <translation>.  #: Ein oder mehrere Entsorgungs-Indikatorwerte sind unbekannt.</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>Vantor estimates the environmental impact of a product over its life cycle from the process data of the databases you choose. The results are estimates: they are only as good as the data and the amounts entered, and they do not replace a full life-cycle assessment. The program is provided as is, without warranty of any kind.</source>
        <translation>Vantor schätzt die Umweltwirkung eines Produkts über seinen Lebenszyklus anhand der Prozessdaten der von Ihnen gewählten Datenbanken ab. Die Ergebnisse sind Schätzungen: Sie sind nur so gut wie die Daten und die eingegebenen Mengen und ersetzen keine vollständige Ökobilanz. Das Programm wird ohne Mängelgewähr und ohne jede Garantie bereitgestellt.</translation>
    </message>
    <message>
        <source>Sample databases</source>
        <translation>Beispieldatenbanken</translation>
    </message>
    <message>
        <source>UK Government GHG Conversion Factors for Company Reporting 2025 (DESNZ): contains public sector information licensed under the Open Government Licence v3.0.</source>
        <translation>UK Government GHG Conversion Factors for Company Reporting 2025 (DESNZ): enthält Informationen des öffentlichen Sektors, lizenziert unter der Open Government Licence v3.0.</translation>
    </message>
    <message>
        <source>US EPA Supply Chain Greenhouse Gas Emission Factors v1.3.0: a work of the US Government, in the public domain; no endorsement by EPA is implied.</source>
        <translation>US EPA Supply Chain Greenhouse Gas Emission Factors v1.3.0: ein Werk der US-Regierung, gemeinfrei; eine Billigung durch die EPA ist damit nicht verbunden.</translation>
    </message>
    <message>
        <source>ADEME AGRIBALYSE 3.2, Licence Ouverte / Etalab (attribution).</source>
        <translation>ADEME AGRIBALYSE 3.2, Licence Ouverte / Etalab (Namensnennung).</translation>
    </message>
    <message>
        <source>This program uses Qt %1, Copyright (C) The Qt Company Ltd. and other contributors, under the GNU Lesser General Public License version 3 (LGPL-3.0). See %2 for Qt&apos;s licences and sources.</source>
        <translation>Dieses Programm verwendet Qt %1, Copyright (C) The Qt Company Ltd. und weitere Mitwirkende, unter der GNU Lesser General Public License Version 3 (LGPL-3.0). Die Lizenzen und Quellen von Qt finden Sie unter %2.</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Licences of the bundled data and libraries:</source>
        <translation>Lizenzen der mitgelieferten Daten und Bibliotheken:</translation>
    </message>
    <message>
        <source>About Vantor 1.4</source>
        <translation>Über Vantor 1.4</translation>
    </message>
</context>
<context>
    <name>TDatabaseForm</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Database processes</source>
        <translation>Datenbankprozesse</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Sub-category</source>
        <translation>Unterkategorie</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>mPt</source>
        <translation>mPt</translation>
    </message>
    <message>
        <source>CO2 Eq</source>
        <translation>CO2-Äq.</translation>
    </message>
    <message>
        <source>1 process found</source>
        <translation>1 Prozess gefunden</translation>
    </message>
    <message>
        <source>%1 processes found</source>
        <translation>%1 Prozesse gefunden</translation>
    </message>
    <message>
        <source>No process matches &quot;%1&quot;.</source>
        <translation>Kein Prozess passt zu „%1“.</translation>
    </message>
    <message>
        <source>This process was calculated with %1, the project with %2: it cannot be inserted.</source>
        <translation>Dieser Prozess wurde mit %1 berechnet, das Projekt mit %2: Er kann nicht eingefügt werden.</translation>
    </message>
</context>
<context>
    <name>TDatabaseInfoDlg</name>
    <message>
        <source>Information On Database</source>
        <translation>Informationen zur Datenbank</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Processes</source>
        <translation>Prozesse</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
</context>
<context>
    <name>TDatabasesDlg</name>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Databases</source>
        <translation>Datenbanken</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>Database (*.VPD *.vpd)</source>
        <translation>Datenbank (*.VPD *.vpd)</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <source>Open database</source>
        <translation>Datenbank öffnen</translation>
    </message>
</context>
<context>
    <name>TDialogService</name>
    <message>
        <source>Save &amp;As...</source>
        <translation>&amp;Speichern unter...</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>Über&amp;schreiben</translation>
    </message>
</context>
<context>
    <name>TGraphForm</name>
    <message>
        <source>Chart</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Copy color chart to clipboard</source>
        <translation>Farbiges Diagramm in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy monochrome chart to clipboard</source>
        <translation>Schwarzweißes Diagramm in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Bar chart</source>
        <translation>Balkendiagramm</translation>
    </message>
    <message>
        <source>Pie chart</source>
        <translation>Kreisdiagramm</translation>
    </message>
    <message>
        <source>Auto scale</source>
        <translation>Automatisch skalieren</translation>
    </message>
    <message>
        <source>Lock item</source>
        <translation>Element festhalten</translation>
    </message>
    <message>
        <source>Stay on top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>The user manual is not installed.</source>
        <translation>Das Benutzerhandbuch ist nicht installiert.</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>%1 Hilfe</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Vantor 1.4 Help</source>
        <translation>Vantor 1.4 Hilfe</translation>
    </message>
</context>
<context>
    <name>TLanguageDialog</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Language of the user interface:</source>
        <translation>Sprache der Benutzeroberfläche:</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>No project open</source>
        <translation>Kein Projekt geöffnet</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Add Part</source>
        <translation>&amp;Bauteil hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Author</source>
        <translation>&amp;Autor</translation>
    </message>
    <message>
        <source>&amp;Chart</source>
        <translation>&amp;Diagramm</translation>
    </message>
    <message>
        <source>&amp;Close Project</source>
        <translation>Projekt s&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Databases</source>
        <translation>&amp;Datenbanken</translation>
    </message>
    <message>
        <source>&amp;Delete Line</source>
        <translation>Zeile &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Beschreibung</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Energy</source>
        <translation>&amp;Energie</translation>
    </message>
    <message>
        <source>&amp;Expand Whole Tree</source>
        <translation>Ganzen Baum &amp;aufklappen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>&amp;New Project</source>
        <translation>&amp;Neues Projekt</translation>
    </message>
    <message>
        <source>&amp;Open Project</source>
        <translation>Projekt ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Save Project</source>
        <translation>Projekt &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Shape</source>
        <translation>&amp;Form</translation>
    </message>
    <message>
        <source>&amp;Style</source>
        <translation>&amp;Stil</translation>
    </message>
    <message>
        <source>&amp;Transport</source>
        <translation>&amp;Transport</translation>
    </message>
    <message>
        <source>&amp;Update Processes</source>
        <translation>Prozesse &amp;aktualisieren</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Wizards</source>
        <translation>&amp;Assistenten</translation>
    </message>
    <message>
        <source>+ Life cycle</source>
        <translation>+ Lebenszyklus</translation>
    </message>
    <message>
        <source>+ Part</source>
        <translation>+ Bauteil</translation>
    </message>
    <message>
        <source>+ Process</source>
        <translation>+ Prozess</translation>
    </message>
    <message>
        <source>Add Additional &amp;Life cycle</source>
        <translation>Zusätzlichen &amp;Lebenszyklus hinzufügen</translation>
    </message>
    <message>
        <source>Add Proces&amp;s</source>
        <translation>Pro&amp;zess hinzufügen</translation>
    </message>
    <message>
        <source>Add additional life cycle</source>
        <translation>Zusätzlichen Lebenszyklus hinzufügen</translation>
    </message>
    <message>
        <source>Add part</source>
        <translation>Bauteil hinzufügen</translation>
    </message>
    <message>
        <source>Add process</source>
        <translation>Prozess hinzufügen</translation>
    </message>
    <message>
        <source>Additional life cycle project file</source>
        <translation>Projektdatei des zusätzlichen Lebenszyklus</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Bars</source>
        <translation>Balken</translation>
    </message>
    <message>
        <source>CO2</source>
        <translation>CO2</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Da&amp;te</source>
        <translation>Da&amp;tum</translation>
    </message>
    <message>
        <source>Database(s) used</source>
        <translation>Verwendete Datenbank(en)</translation>
    </message>
    <message>
        <source>Database(s) used in this project</source>
        <translation>In diesem Projekt verwendete Datenbank(en)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete line</source>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <source>Display in CO2 Equivalents</source>
        <translation>In CO2-Äquivalenten anzeigen</translation>
    </message>
    <message>
        <source>Display in LCA points</source>
        <translation>In Ökobilanz-Punkten anzeigen</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Entsorgung</translation>
    </message>
    <message>
        <source>Disposal:</source>
        <translation>Entsorgung:</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>E-mail Helpdesk</source>
        <translation>E-Mail an den Helpdesk</translation>
    </message>
    <message>
        <source>Energy wizard</source>
        <translation>Energie-Assistent</translation>
    </message>
    <message>
        <source>Household</source>
        <translation>Hausmüll</translation>
    </message>
    <message>
        <source>Incineration</source>
        <translation>Verbrennung</translation>
    </message>
    <message>
        <source>Indicator Bars</source>
        <translation>Indikatorbalken</translation>
    </message>
    <message>
        <source>Indicator Values</source>
        <translation>Indikatorwerte</translation>
    </message>
    <message>
        <source>Indicator bars</source>
        <translation>Indikatorbalken</translation>
    </message>
    <message>
        <source>Indicator values</source>
        <translation>Indikatorwerte</translation>
    </message>
    <message>
        <source>Information On Database</source>
        <translation>Informationen zur Datenbank</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>Kelmar web site</source>
        <translation>Kelmar-Website</translation>
    </message>
    <message>
        <source>Landfill</source>
        <translation>Deponie</translation>
    </message>
    <message>
        <source>Life cycle</source>
        <translation>Lebenszyklus</translation>
    </message>
    <message>
        <source>Life cycle:</source>
        <translation>Lebenszyklus:</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>Method by which data have been calculated in the database(s) used.</source>
        <translation>Methode, mit der die Daten in den verwendeten Datenbanken berechnet wurden.</translation>
    </message>
    <message>
        <source>Municipal</source>
        <translation>Kommunal</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Perc. do not add up to 100%</source>
        <translation>Anteile ergeben nicht 100 %</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print project</source>
        <translation>Projekt drucken</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Herstellung</translation>
    </message>
    <message>
        <source>Production:</source>
        <translation>Herstellung:</translation>
    </message>
    <message>
        <source>Recycling</source>
        <translation>Recycling</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save Project &amp;As</source>
        <translation>Projekt speichern &amp;unter</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Select a skin for the application.</source>
        <translation>Wählen Sie ein Erscheinungsbild für das Programm.</translation>
    </message>
    <message>
        <source>Select the database(s) you wish to use in your project.</source>
        <translation>Wählen Sie die Datenbank(en), die Sie in Ihrem Projekt verwenden möchten.</translation>
    </message>
    <message>
        <source>Shape wizard</source>
        <translation>Form-Assistent</translation>
    </message>
    <message>
        <source>Show the helpcontents</source>
        <translation>Den Hilfeinhalt anzeigen</translation>
    </message>
    <message>
        <source>Show the user manual (Pdf)</source>
        <translation>Das Benutzerhandbuch anzeigen (PDF)</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Transport wizard</source>
        <translation>Transport-Assistent</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Nutzung</translation>
    </message>
    <message>
        <source>Use this option when you have received an update of database(s) used in your project, in order to update the data in your project.</source>
        <translation>Verwenden Sie diese Option, wenn Sie eine neue Version der in Ihrem Projekt verwendeten Datenbank(en) erhalten haben, um die Daten Ihres Projekts zu aktualisieren.</translation>
    </message>
    <message>
        <source>Use:</source>
        <translation>Nutzung:</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Werte</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>#: One or more disposal indicator values are unknown.</source>
        <translation>#: Ein oder mehrere Entsorgungs-Indikatorwerte sind unbekannt.</translation>
    </message>
    <message>
        <source>Open last used project %s?</source>
        <translation>Zuletzt verwendetes Projekt %s öffnen?</translation>
    </message>
    <message>
        <source>Project (*.VPJ *.vpj)</source>
        <translation>Projekt (*.VPJ *.vpj)</translation>
    </message>
    <message>
        <source>You must enter the name.</source>
        <translation>Sie müssen den Namen eingeben.</translation>
    </message>
    <message>
        <source>Additional life cycles recalculated.</source>
        <translation>Die zusätzlichen Lebenszyklen wurden neu berechnet.</translation>
    </message>
    <message>
        <source>Project &apos;%s&apos; contains links to other projects that contain indicator values calculated with a different method. Therefore the results will be inconsistant!</source>
        <translation>Das Projekt &apos;%s&apos; enthält Verknüpfungen zu anderen Projekten, deren Indikatorwerte mit einer anderen Methode berechnet wurden. Die Ergebnisse sind daher nicht konsistent!</translation>
    </message>
    <message>
        <source>Main project file is stored in:<byte value="xd"/>%s.<byte value="xd"/>Additional life cycle &apos;%s&apos; is stored in project file:<byte value="xd"/>%s</source>
        <translation>Die Hauptprojektdatei ist gespeichert in:<byte value="xd"/>%s.<byte value="xd"/>Der zusätzliche Lebenszyklus &apos;%s&apos; ist gespeichert in der Projektdatei:<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Save Project As</source>
        <translation>Projekt speichern unter</translation>
    </message>
    <message>
        <source>The disposal percentages of &apos;%s&apos; do not add up to 100%.</source>
        <translation>Die Entsorgungsanteile von &apos;%s&apos; ergeben zusammen nicht 100 %.</translation>
    </message>
    <message>
        <source>You cannot insert a part at this point.</source>
        <translation>An dieser Stelle können Sie kein Bauteil einfügen.</translation>
    </message>
    <message>
        <source>You cannot insert a part at this point. The tree can have a maximun of %d levels.</source>
        <translation>An dieser Stelle können Sie kein Bauteil einfügen. Der Baum kann höchstens %d Ebenen haben.</translation>
    </message>
    <message>
        <source>You cannot insert a process at this point.</source>
        <translation>An dieser Stelle können Sie keinen Prozess einfügen.</translation>
    </message>
    <message>
        <source>You cannot insert a additional life cycle at this point.</source>
        <translation>An dieser Stelle können Sie keinen zusätzlichen Lebenszyklus einfügen.</translation>
    </message>
    <message>
        <source>You cannot delete this item.</source>
        <translation>Dieses Element können Sie nicht löschen.</translation>
    </message>
    <message>
        <source>Delete &apos;%s&apos; and all its sub-items?</source>
        <translation>&apos;%s&apos; mit allen untergeordneten Elementen löschen?</translation>
    </message>
    <message>
        <source>You cannot insert the contents of the clipboard at this point.</source>
        <translation>Den Inhalt der Zwischenablage können Sie an dieser Stelle nicht einfügen.</translation>
    </message>
    <message>
        <source>Cannot insert process(es) from clipboard. These process(es) contain indicator values that are calculated with a different method.</source>
        <translation>Die Prozesse aus der Zwischenablage können nicht eingefügt werden. Sie enthalten Indikatorwerte, die mit einer anderen Methode berechnet wurden.</translation>
    </message>
    <message>
        <source>Cannot insert process &apos;%s&apos;. This project contains indicator values that are calculated with a different method.</source>
        <translation>Der Prozess &apos;%s&apos; kann nicht eingefügt werden. Dieses Projekt enthält Indikatorwerte, die mit einer anderen Methode berechnet wurden.</translation>
    </message>
    <message>
        <source>Cannot insert life cycle &apos;%s&apos;. It contains indicator values that are calculated with a different method (%s).</source>
        <translation>Der Lebenszyklus &apos;%s&apos; kann nicht eingefügt werden. Er enthält Indikatorwerte, die mit einer anderen Methode (%s) berechnet wurden.</translation>
    </message>
    <message>
        <source>Open Additional Life Cycle</source>
        <translation>Zusätzlichen Lebenszyklus öffnen</translation>
    </message>
    <message>
        <source>U&amp;ndo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>U&amp;ndo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>Change name of '%1'</source>
        <translation>Name von '%1' ändern</translation>
    </message>
    <message>
        <source>Change amount of '%1'</source>
        <translation>Menge von '%1' ändern</translation>
    </message>
    <message>
        <source>Change unit of '%1'</source>
        <translation>Einheit von '%1' ändern</translation>
    </message>
    <message>
        <source>Change disposal share of '%1'</source>
        <translation>Entsorgungsanteil von '%1' ändern</translation>
    </message>
    <message>
        <source>Choose process '%1'</source>
        <translation>Prozess '%1' wählen</translation>
    </message>
    <message>
        <source>Link life cycle '%1'</source>
        <translation>Lebenszyklus '%1' verknüpfen</translation>
    </message>
    <message>
        <source>Change project details</source>
        <translation>Projektangaben ändern</translation>
    </message>
    <message>
        <source>Add line</source>
        <translation>Zeile hinzufügen</translation>
    </message>
    <message>
        <source>Delete line '%1'</source>
        <translation>Zeile '%1' löschen</translation>
    </message>
    <message>
        <source>Cut line '%1'</source>
        <translation>Zeile '%1' ausschneiden</translation>
    </message>
    <message>
        <source>Paste line '%1'</source>
        <translation>Zeile '%1' einfügen</translation>
    </message>
    <message>
        <source>Update processes</source>
        <translation>Prozesse aktualisieren</translation>
    </message>
    <message>
        <source>&apos;%s&apos; is not a valid date. The project keeps its date, %s.</source>
        <translation>&apos;%s&apos; ist kein gültiges Datum. Das Projekt behält sein Datum, %s.</translation>
    </message>
    <message>
        <source>Not enough memory for this command.</source>
        <translation>Nicht genug Speicher für diesen Befehl.</translation>
    </message>
    <message>
        <source>The command stopped on an error that was not foreseen.</source>
        <translation>Der Befehl wurde wegen eines unvorhergesehenen Fehlers abgebrochen.</translation>
    </message>
    <message>
        <source>The settings cannot be written to %1: %2. Vantor runs on the default settings, and changes to them will not be kept.</source>
        <translation>Die Einstellungen können nicht in %1 geschrieben werden: %2. Vantor arbeitet mit den Standardeinstellungen, und Änderungen daran werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>the file cannot be written</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>&amp;Recent Projects</source>
        <translation>&amp;Zuletzt verwendete Projekte</translation>
    </message>
    <message>
        <source>%s already exists. Do you want to replace it?</source>
        <translation>%s existiert bereits. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Automatic &amp;Units</source>
        <translation>Automatische &amp;Einheiten</translation>
    </message>
    <message>
        <source>Show results in a unit chosen by their size (g, kg or ton CO2-eq); off: always in mPt or kg CO2-eq.</source>
        <translation>Ergebnisse in einer nach ihrer Größe gewählten Einheit zeigen (g, kg oder ton CO2-eq); aus: immer in mPt oder kg CO2-eq.</translation>
    </message>
    <message>
        <source>A red bar is an impact, a yellow bar a credit (a negative total, as recycling gives); the longest bar is the largest total.</source>
        <translation>Ein roter Balken ist eine Belastung, ein gelber Balken eine Gutschrift (eine negative Summe, wie sie Recycling ergibt); der längste Balken ist die größte Summe.</translation>
    </message>
    <message>
        <source>#: One or more production or use indicator values are unknown and count as 0.</source>
        <translation>#: Ein oder mehrere Indikatorwerte der Herstellung oder Nutzung sind unbekannt und zählen als 0.</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;: %2.</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;: %2.</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2.</source>
        <translation>Die Datei „%1“ kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Kein Verzeichnis</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Vorgang nicht zulässig</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Das Dateisystem ist nur lesbar</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Kein Speicherplatz mehr auf dem Gerät</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Speicherkontingent überschritten</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Datei zu groß</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Dateiname zu lang</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Die Datei existiert bereits</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Gerät oder Ressource belegt</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Speicher kann nicht zugeteilt werden</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Ungültiges Argument</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Ungültige Verknüpfung zwischen Geräten</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>sie ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is too large (more than %1 bytes)</source>
        <translation>sie ist zu groß (mehr als %1 Bytes)</translation>
    </message>
    <message>
        <source>it is too large (%1 bytes, at most %2)</source>
        <translation>sie ist zu groß (%1 Bytes, höchstens %2)</translation>
    </message>
    <message>
        <source>the image of %1 bytes is too large (at most %2)</source>
        <translation>das Abbild von %1 Bytes ist zu groß (höchstens %2)</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>sie ist schreibgeschützt</translation>
    </message>
    <message>
        <source>another program has locked it</source>
        <translation>ein anderes Programm hat sie gesperrt</translation>
    </message>
    <message>
        <source>Unexpected end of stream</source>
        <translation>Die Daten enden unerwartet</translation>
    </message>
    <message>
        <source>Reading invalid class Id (%1)</source>
        <translation>Ungültige Klassenkennung (%1) gelesen</translation>
    </message>
    <message>
        <source>Reading unregistered class Id (%1)</source>
        <translation>Unbekannte Klassenkennung (%1) gelesen</translation>
    </message>
    <message>
        <source>Reading unexpected class Id (%1)</source>
        <translation>Unerwartete Klassenkennung (%1) gelesen</translation>
    </message>
    <message>
        <source>Reading invalid text length (%1)</source>
        <translation>Ungültige Textlänge (%1) gelesen</translation>
    </message>
    <message>
        <source>Objects nested more than %1 levels deep</source>
        <translation>Objekte sind tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>Reading a table whose rows do not match its headers</source>
        <translation>Die Zeilen einer gelesenen Tabelle passen nicht zu ihren Überschriften</translation>
    </message>
    <message>
        <source>Reading a project without its Product and Use nodes</source>
        <translation>Einem gelesenen Projekt fehlen die Knoten Produkt und Nutzung</translation>
    </message>
    <message>
        <source>A list of %1 items is too long to be stored (at most %2)</source>
        <translation>Eine Liste von %1 Einträgen ist zu lang zum Speichern (höchstens %2)</translation>
    </message>
    <message>
        <source>Text of %1 characters is too long to be stored (at most %2)</source>
        <translation>Ein Text von %1 Zeichen ist zu lang zum Speichern (höchstens %2)</translation>
    </message>
    <message>
        <source>Floating point overflow</source>
        <translation>Gleitkommaüberlauf</translation>
    </message>
    <message>
        <source>Invalid class typecast</source>
        <translation>Ungültige Umwandlung der Klasse</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; was written by a newer version of Vantor; this version cannot read it.</source>
        <translation>Die Projektdatei „%1“ wurde von einer neueren Version von Vantor geschrieben; diese Version kann sie nicht lesen.</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; is damaged: %2.</source>
        <translation>Die Projektdatei „%1“ ist beschädigt: %2.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is a process database, not a project file.</source>
        <translation>Die Datei „%1“ ist eine Prozessdatenbank, keine Projektdatei.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a project file.</source>
        <translation>Die Datei „%1“ ist keine Projektdatei.</translation>
    </message>
    <message>
        <source>There is not enough memory to open the project file &quot;%1&quot;.</source>
        <translation>Für das Öffnen der Projektdatei „%1“ ist nicht genug Speicher vorhanden.</translation>
    </message>
    <message>
        <source>There is not enough memory to save the project to &quot;%1&quot;.</source>
        <translation>Für das Speichern des Projekts in „%1“ ist nicht genug Speicher vorhanden.</translation>
    </message>
    <message>
        <source>Cannot save the project to &quot;%1&quot;: %2.</source>
        <translation>Das Projekt kann nicht in „%1“ gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; was changed by another program after you opened or last saved it.

Save As writes the project to a new file and keeps the other program&apos;s file; Overwrite replaces it.</source>
        <translation>Die Projektdatei „%1“ wurde von einem anderen Programm geändert, nachdem Sie sie geöffnet oder zuletzt gespeichert haben.

„Speichern unter“ schreibt das Projekt in eine neue Datei und lässt die Datei des anderen Programms, wie sie ist; „Überschreiben“ ersetzt sie.</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; is now a link to &quot;%2&quot;, which is not the file you opened or last saved.

Save As writes the project to a new file; Overwrite replaces &quot;%2&quot; with the project.</source>
        <translation>Die Projektdatei „%1“ ist jetzt eine Verknüpfung auf „%2“, also nicht die Datei, die Sie geöffnet oder zuletzt gespeichert haben.

„Speichern unter“ schreibt das Projekt in eine neue Datei; „Überschreiben“ ersetzt „%2“ durch das Projekt.</translation>
    </message>
    <message>
        <source>Country of &amp;Use...</source>
        <translation>&amp;Land der Nutzung...</translation>
    </message>
    <message>
        <source>Move every electricity line of the project to the grid mix of the country where the product is used.</source>
        <translation>Alle Stromzeilen des Projekts auf den Strommix des Landes umstellen, in dem das Produkt genutzt wird.</translation>
    </message>
    <message>
        <source>Country of use &apos;%1&apos;</source>
        <translation>Land der Nutzung &apos;%1&apos;</translation>
    </message>
    <message>
        <source>This project has no electricity line: no line of Production or Use takes its process from the electricity of an open database.</source>
        <translation>Dieses Projekt hat keine Stromzeile: Keine Zeile der Herstellung oder Nutzung nimmt ihren Prozess aus dem Strom einer geöffneten Datenbank.</translation>
    </message>
    <message>
        <source>No open database holds grid mixes of electricity. Open one (for example &quot;Grid electricity by country&quot;) with File &gt; Databases.</source>
        <translation>Keine geöffnete Datenbank enthält Strommixe. Öffnen Sie eine (zum Beispiel &quot;Grid electricity by country&quot;) mit Datei &gt; Datenbanken.</translation>
    </message>
    <message>
        <source>Electricity: %2 lines to &apos;%1&apos;; life cycle %3 before, %4 after</source>
        <translation>Strom: %2 Zeilen auf &apos;%1&apos;; Lebenszyklus vorher %3, nachher %4</translation>
    </message>
    <message>
        <source>Co&amp;mpare</source>
        <translation>&amp;Vergleichen</translation>
    </message>
    <message>
        <source>Compare design variants side by side</source>
        <translation>Entwurfsvarianten nebeneinander vergleichen</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message>
        <source>Export the results with their sources as CSV, XLSX or HTML</source>
        <translation>Die Ergebnisse mit ihren Quellen als CSV, XLSX oder HTML exportieren</translation>
    </message>
    <message>
        <source>Column headings</source>
        <translation>Spaltenüberschriften</translation>
    </message>
    <message>
        <source>The lines of the project as a tree. The arrow keys move between cells; F2 or Enter edits a cell or chooses a process; Ctrl+I adds a process, Ctrl+D deletes a line.</source>
        <translation>Die Zeilen des Projekts als Baum. Die Pfeiltasten wechseln zwischen den Zellen; F2 oder Eingabe bearbeitet eine Zelle oder wählt einen Prozess; Strg+I fügt einen Prozess hinzu, Strg+D löscht eine Zeile.</translation>
    </message>
    <message>
        <source>The lines of the product with their shares per waste route. The arrow keys move between cells; F2 or Enter edits a share; Delete takes the share of the part above again.</source>
        <translation>Die Zeilen des Produkts mit ihren Anteilen je Entsorgungsweg. Die Pfeiltasten wechseln zwischen den Zellen; F2 oder Eingabe bearbeitet einen Anteil; Entf übernimmt wieder den Anteil des übergeordneten Teils.</translation>
    </message>
    <message>
        <source>High contrast</source>
        <translation>Hoher Kontrast</translation>
    </message>
    <message>
        <source>Open the process database &quot;%1&quot; (%2) in File &gt; Databases?</source>
        <translation>Die Prozessdatenbank „%1“ (%2) unter Datei &gt; Datenbanken öffnen?</translation>
    </message>
    <message>
        <source>The process database &quot;%1&quot; is open already.</source>
        <translation>Die Prozessdatenbank „%1“ ist bereits geöffnet.</translation>
    </message>
    <message>
        <source>C&amp;ontributions</source>
        <translation>&amp;Beiträge</translation>
    </message>
    <message>
        <source>Contributions</source>
        <translation>Beiträge</translation>
    </message>
    <message>
        <source>From the folder of %1 the linked life cycles of %2 would not be found: their links are stored relative to the project's folder. Save the project there all the same?</source>
        <translation>Vom Ordner von %1 aus würden die verknüpften Lebenszyklen von %2 nicht gefunden: ihre Verknüpfungen sind relativ zum Ordner des Projekts gespeichert. Das Projekt trotzdem dort speichern?</translation>
    </message>
</context>
<context>
    <name>TSelectDatabaseDlg</name>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>Select database</source>
        <translation>Datenbank auswählen</translation>
    </message>
    <message>
        <source>Select new database</source>
        <translation>Neue Datenbank auswählen</translation>
    </message>
</context>
<context>
    <name>TUpdateDatabaseDlg</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>Processes</source>
        <translation>Prozesse</translation>
    </message>
    <message>
        <source>Update processes</source>
        <translation>Prozesse aktualisieren</translation>
    </message>
</context>
<context>
    <name>TCountryDialog</name>
    <message>
        <source>Country of Use</source>
        <translation>Land der Nutzung</translation>
    </message>
    <message>
        <source>Every electricity line of the project, in Production and Use, takes the grid mix chosen here.</source>
        <translation>Jede Stromzeile des Projekts, in Herstellung und Nutzung, erhält den hier gewählten Strommix.</translation>
    </message>
    <message>
        <source>&amp;Database</source>
        <translation>&amp;Datenbank</translation>
    </message>
    <message>
        <source>&amp;Grid mix</source>
        <translation>&amp;Strommix</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TCompareForm</name>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Add current state</source>
        <translation>Aktuellen Stand hinzufügen</translation>
    </message>
    <message>
        <source>Add a project file as a variant</source>
        <translation>Eine Projektdatei als Variante hinzufügen</translation>
    </message>
    <message>
        <source>Remove the chosen variant</source>
        <translation>Die gewählte Variante entfernen</translation>
    </message>
    <message>
        <source>Add the open project as it is now as a variant</source>
        <translation>Das geöffnete Projekt in seinem jetzigen Stand als Variante hinzufügen</translation>
    </message>
    <message>
        <source>What differs</source>
        <translation>Was sich unterscheidet</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Prozess</translation>
    </message>
    <message>
        <source>Disposal shares</source>
        <translation>Entsorgungsanteile</translation>
    </message>
    <message>
        <source>Linked life cycle</source>
        <translation>Verknüpfter Lebenszyklus</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Hinzugefügt</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Entfernt</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Herstellung</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Nutzung</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Entsorgung</translation>
    </message>
    <message>
        <source>Life cycle</source>
        <translation>Lebenszyklus</translation>
    </message>
    <message>
        <source>No more than %1 variants can be compared.</source>
        <translation>Es können höchstens %1 Varianten verglichen werden.</translation>
    </message>
    <message>
        <source>Add variant</source>
        <translation>Variante hinzufügen</translation>
    </message>
    <message>
        <source>Projects (*.vpj);;All files (*)</source>
        <translation>Projekte (*.vpj);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>state</source>
        <translation>Stand</translation>
    </message>
    <message>
        <source>Results in %1</source>
        <translation>Ergebnisse in %1</translation>
    </message>
    <message>
        <source>%1 (baseline)</source>
        <translation>%1 (Basis)</translation>
    </message>
    <message>
        <source>No project</source>
        <translation>Kein Projekt</translation>
    </message>
    <message>
        <source>another method: %1</source>
        <translation>andere Methode: %1</translation>
    </message>
    <message>
        <source>This variant was calculated with another method (%1); it is not compared.</source>
        <translation>Diese Variante wurde mit einer anderen Methode (%1) berechnet; sie wird nicht verglichen.</translation>
    </message>
    <message>
        <source>The changes act on each other: their effects add up to %1, the life cycle differs by %2.</source>
        <translation>Die Änderungen wirken aufeinander: ihre Wirkungen ergeben zusammen %1, der Lebenszyklus unterscheidet sich um %2.</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Wirkung</translation>
    </message>
    <message>
        <source>Print chart</source>
        <translation>Diagramm drucken</translation>
    </message>
    <message>
        <source>Copy chart</source>
        <translation>Diagramm kopieren</translation>
    </message>
    <message>
        <source>Copy monochrome chart</source>
        <translation>Schwarzweiß kopieren</translation>
    </message>
    <message>
        <source>Save chart</source>
        <translation>Diagramm speichern</translation>
    </message>
    <message>
        <source>PNG pictures (*.png);;SVG pictures (*.svg)</source>
        <translation>PNG-Bilder (*.png);;SVG-Bilder (*.svg)</translation>
    </message>
    <message>
        <source>%1 (another method)</source>
        <translation>%1 (andere Methode)</translation>
    </message>
    <message>
        <source>Phases of the life cycle, method: %1</source>
        <translation>Phasen des Lebenszyklus, Methode: %1</translation>
    </message>
    <message>
        <source>Save variant</source>
        <translation>Variante speichern</translation>
    </message>
    <message>
        <source>Save the chosen state as a project file</source>
        <translation>Den gewählten Stand als Projektdatei speichern</translation>
    </message>
    <message>
        <source>%1 was not saved: from its folder the linked life cycles of %2 would not be found. Save it in the folder of the open project.</source>
        <translation>%1 wurde nicht gespeichert: von ihrem Ordner aus würden die verknüpften Lebenszyklen von %2 nicht gefunden. Speichern Sie sie im Ordner des geöffneten Projekts.</translation>
    </message>
    <message>
        <source>Print the chart</source>
        <translation>Das Diagramm drucken</translation>
    </message>
    <message>
        <source>Copy the chart to the clipboard</source>
        <translation>Das Diagramm in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy the chart to the clipboard in black and white</source>
        <translation>Das Diagramm schwarzweiß in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Save the chart as a picture</source>
        <translation>Das Diagramm als Bild speichern</translation>
    </message>
</context>
<context>
    <name>TExportDialog</name>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>CSV files, one per table</source>
        <translation>CSV-Dateien, eine je Tabelle</translation>
    </message>
    <message>
        <source>Excel workbook (XLSX)</source>
        <translation>Excel-Arbeitsmappe (XLSX)</translation>
    </message>
    <message>
        <source>Web page (HTML)</source>
        <translation>Webseite (HTML)</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Durch&amp;suchen...</translation>
    </message>
    <message>
        <source>&amp;Format:</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>F&amp;ile:</source>
        <translation>&amp;Datei:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>A folder of this name without &quot;.csv&quot; is made, with one file per table.</source>
        <translation>Es wird ein Ordner dieses Namens ohne „.csv“ angelegt, mit einer Datei je Tabelle.</translation>
    </message>
    <message>
        <source>One sheet per table; numbers stay numbers.</source>
        <translation>Ein Blatt je Tabelle; Zahlen bleiben Zahlen.</translation>
    </message>
    <message>
        <source>One page with the tables and charts, for a browser or a phone; it can be printed.</source>
        <translation>Eine Seite mit den Tabellen und Diagrammen, für Browser oder Telefon; sie lässt sich drucken.</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Excel workbooks (*.xlsx)</source>
        <translation>Excel-Arbeitsmappen (*.xlsx)</translation>
    </message>
    <message>
        <source>Web pages (*.html)</source>
        <translation>Webseiten (*.html)</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the export reads it; choose another file.</source>
        <translation>der Export liest sie; wählen Sie eine andere Datei.</translation>
    </message>
    <message>
        <source>the file could not be written.</source>
        <translation>die Datei konnte nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>TContributionsForm</name>
    <message>
        <source>Contributions</source>
        <translation>Beiträge</translation>
    </message>
    <message>
        <source>End of life</source>
        <translation>Lebensende</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Prozess</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>Teil</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>&amp;Group by:</source>
        <translation>&amp;Gruppieren nach:</translation>
    </message>
    <message>
        <source>&amp;Show first:</source>
        <translation>&amp;Erste anzeigen:</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Herstellung</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Nutzung</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Entsorgung</translation>
    </message>
    <message>
        <source>Life cycle</source>
        <translation>Lebenszyklus</translation>
    </message>
    <message>
        <source>Municipal</source>
        <translation>Siedlungsabfall</translation>
    </message>
    <message>
        <source>Household</source>
        <translation>Hausmüll</translation>
    </message>
    <message>
        <source>Recycling</source>
        <translation>Recycling</translation>
    </message>
    <message>
        <source>Incineration</source>
        <translation>Verbrennung</translation>
    </message>
    <message>
        <source>Landfill</source>
        <translation>Deponie</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>Rang</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Impact (%1)</source>
        <translation>Wirkung (%1)</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>Cumulative</source>
        <translation>Kumuliert</translation>
    </message>
    <message>
        <source>Life cycle: %1 %2</source>
        <translation>Lebenszyklus: %1 %2</translation>
    </message>
    <message>
        <source>Rest: %1 more</source>
        <translation>Rest: %1 weitere</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Now (%1)</source>
        <translation>Jetzt (%1)</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Beste</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>Schlechteste</translation>
    </message>
    <message>
        <source>Disposal now: %1, at best: %2, at worst: %3 %4</source>
        <translation>Entsorgung jetzt: %1, bestenfalls: %2, schlechtestenfalls: %3 %4</translation>
    </message>
    <message>
        <source>&amp;Print chart</source>
        <translation>Diagramm &amp;drucken</translation>
    </message>
    <message>
        <source>&amp;Copy chart</source>
        <translation>Diagramm &amp;kopieren</translation>
    </message>
</context>
</TS>
