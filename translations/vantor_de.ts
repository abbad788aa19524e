<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
        <source>This program uses Qt %1, Copyright (C) The Qt Company Ltd. and other contributors, under the GNU Lesser General Public License version 3 (LGPL-3.0). See %2 for Qt's licences and sources.</source>
        <translation>Dieses Programm verwendet Qt %1, Copyright (C) The Qt Company Ltd. und weitere Mitwirkende, unter der GNU Lesser General Public License Version 3 (LGPL-3.0). Die Lizenzen und Quellen von Qt finden Sie unter %2.</translation>
    </message>
    <message>
        <source>About Vantor 1.4</source>
        <translation>Über Vantor 1.4</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Licences of the bundled data and libraries:</source>
        <translation>Lizenzen der mitgelieferten Daten und Bibliotheken:</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>The user manual is not installed.</source>
        <translation>Das Benutzerhandbuch ist nicht installiert.</translation>
    </message>
    <message>
        <source>Vantor 1.4 Help</source>
        <translation>Vantor 1.4 Hilfe</translation>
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
</TS>