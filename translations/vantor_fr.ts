<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>TAboutBox</name>
    <message>
        <source>Vantor estimates the environmental impact of a product over its life cycle from the process data of the databases you choose. The results are estimates: they are only as good as the data and the amounts entered, and they do not replace a full life-cycle assessment. The program is provided as is, without warranty of any kind.</source>
        <translation>Vantor estime l’impact environnemental d’un produit sur l’ensemble de son cycle de vie à partir des données de procédés des bases de données que vous choisissez. Les résultats sont des estimations : ils ne valent que ce que valent les données et les quantités saisies, et ne remplacent pas une analyse du cycle de vie complète. Le programme est fourni tel quel, sans garantie d’aucune sorte.</translation>
    </message>
    <message>
        <source>Sample databases</source>
        <translation>Bases de données d’exemple</translation>
    </message>
    <message>
        <source>UK Government GHG Conversion Factors for Company Reporting 2025 (DESNZ): contains public sector information licensed under the Open Government Licence v3.0.</source>
        <translation>UK Government GHG Conversion Factors for Company Reporting 2025 (DESNZ) : contient des informations du secteur public publiées sous l’Open Government Licence v3.0.</translation>
    </message>
    <message>
        <source>US EPA Supply Chain Greenhouse Gas Emission Factors v1.3.0: a work of the US Government, in the public domain; no endorsement by EPA is implied.</source>
        <translation>US EPA Supply Chain Greenhouse Gas Emission Factors v1.3.0 : œuvre du gouvernement des États-Unis, dans le domaine public ; aucune approbation de l’EPA n’est sous-entendue.</translation>
    </message>
    <message>
        <source>ADEME AGRIBALYSE 3.2, Licence Ouverte / Etalab (attribution).</source>
        <translation>ADEME AGRIBALYSE 3.2, Licence Ouverte / Etalab (paternité).</translation>
    </message>
    <message>
        <source>This program uses Qt %1, Copyright (C) The Qt Company Ltd. and other contributors, under the GNU Lesser General Public License version 3 (LGPL-3.0). See %2 for Qt's licences and sources.</source>
        <translation>Ce programme utilise Qt %1, Copyright (C) The Qt Company Ltd. et d’autres contributeurs, sous la GNU Lesser General Public License version 3 (LGPL-3.0). Les licences et les sources de Qt se trouvent sur %2.</translation>
    </message>
    <message>
        <source>About Vantor 1.4</source>
        <translation>À propos de Vantor 1.4</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Licences of the bundled data and libraries:</source>
        <translation>Licences des données et bibliothèques fournies :</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>The user manual is not installed.</source>
        <translation>Le manuel d’utilisation n’est pas installé.</translation>
    </message>
    <message>
        <source>Vantor 1.4 Help</source>
        <translation>Aide de Vantor 1.4</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
</context>
<context>
    <name>TLanguageDialog</name>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Language of the user interface:</source>
        <translation>Langue de l’interface :</translation>
    </message>
</context>
</TS>