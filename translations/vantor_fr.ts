<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Core</name>
    <message>
        <source>Cannot find %s process '%s' in database '%s'. Processes will not be updated.</source>
        <translation>Le procédé '%1:s' (%0:s) est introuvable dans la base de données '%2:s'. Les procédés ne seront pas mis à jour.</translation>
    </message>
    <message>
        <source>Chosen %sfile '%s' <byte value="xd" />is too old (incompatible with current program version).</source>
        <translation>Le fichier choisi '%1:s' <byte value="xd" />est trop ancien (incompatible avec cette version du programme).</translation>
    </message>
    <message>
        <source>Cannot find database file %s.</source>
        <translation>Le fichier de base de données %s est introuvable.</translation>
    </message>
    <message>
        <source>Cannot find project file %s.</source>
        <translation>Le fichier de projet %s est introuvable.</translation>
    </message>
    <message>
        <source>Cannot find project file %s with additional life cycle when calculating life cycle '%s'.</source>
        <translation>Le fichier de projet %s du cycle de vie additionnel est introuvable lors du calcul du cycle de vie '%s'.</translation>
    </message>
    <message>
        <source>Circular reference to life cycle '%s' (%s) in life cycle '%s'.</source>
        <translation>Référence circulaire au cycle de vie '%s' (%s) dans le cycle de vie '%s'.</translation>
    </message>
    <message>
        <source>Value is higher than 100. Value will be rounded to 100.</source>
        <translation>La valeur dépasse 100. Elle sera arrondie à 100.</translation>
    </message>
    <message>
        <source>Value is lower than 0. Value will be rounded to 0.</source>
        <translation>La valeur est inférieure à 0. Elle sera arrondie à 0.</translation>
    </message>
    <message>
        <source>Database '%s' already exists.</source>
        <translation>La base de données '%s' existe déjà.</translation>
    </message>
    <message>
        <source>Remove database '%s'?</source>
        <translation>Retirer la base de données '%s' ?</translation>
    </message>
    <message>
        <source>The selected databases have the same name ('%s'). Continue?</source>
        <translation>Les bases de données choisies portent le même nom ('%s'). Continuer ?</translation>
    </message>
    <message>
        <source>Update all processes from database '%s' to database '%s'?</source>
        <translation>Mettre à jour tous les procédés de la base '%s' vers la base '%s' ?</translation>
    </message>
    <message>
        <source>Data has changed. Cancel these changes?</source>
        <translation>Les données ont changé. Abandonner ces modifications ?</translation>
    </message>
    <message>
        <source>Cannot read database file %s:<byte value="xd" />%s</source>
        <translation>Impossible de lire le fichier de base de données %s :<byte value="xd" />%s</translation>
    </message>
    <message>
        <source>Chosen file '%s' is not a process database.</source>
        <translation>Le fichier choisi '%s' n'est pas une base de données de procédés.</translation>
    </message>
    <message>
        <source>You cannot enter 'unknown' in this field.</source>
        <translation>Ce champ n'accepte pas la valeur 'inconnu'.</translation>
    </message>
    <message>
        <source>The clipboard does not contain a valid floating point value.</source>
        <translation>Le presse-papiers ne contient pas de nombre valide.</translation>
    </message>
    <message>
        <source>The clipboard does not contain a valid percentage value.</source>
        <translation>Le presse-papiers ne contient pas de pourcentage valide.</translation>
    </message>
    <message>
        <source>'%s' is not a valid integer value</source>
        <translation>'%s' n'est pas un nombre entier valide</translation>
    </message>
    <message>
        <source>'%s' is not a valid date</source>
        <translation>'%s' n'est pas une date valide</translation>
    </message>
    <message>
        <source>Total impact per phase (in %s):</source>
        <translation>Impact total par phase (en %s) :</translation>
    </message>
    <message>
        <source>Detailed impacts per phase (all scores in %s):</source>
        <translation>Impacts détaillés par phase (tous les scores en %s) :</translation>
    </message>
    <message>
        <source>Data has changed. Save?</source>
        <translation>Les données ont changé. Enregistrer ?</translation>
    </message>
    <message>
        <source>Negative values cannot be displayed in a pie chart</source>
        <translation>Les valeurs négatives ne peuvent pas être représentées dans un camembert</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Données non valides</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>Databases used:</source>
        <translation>Bases de données utilisées :</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Date :</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Auteur :</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Description :</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Méthode :</translation>
    </message>
    <message>
        <source>Life cycle:</source>
        <translation>Cycle de vie :</translation>
    </message>
    <message>
        <source>Production:</source>
        <translation>Production :</translation>
    </message>
    <message>
        <source>Use:</source>
        <translation>Utilisation :</translation>
    </message>
    <message>
        <source>Disposal:</source>
        <translation>Fin de vie :</translation>
    </message>
    <message>
        <source>Life cycle</source>
        <translation>Cycle de vie</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Fin de vie</translation>
    </message>
    <message>
        <source>Municipal</source>
        <translation>Déchets municipaux</translation>
    </message>
    <message>
        <source>Household</source>
        <translation>Ordures ménagères</translation>
    </message>
    <message>
        <source>Recycling</source>
        <translation>Recyclage</translation>
    </message>
    <message>
        <source>Incineration</source>
        <translation>Incinération</translation>
    </message>
    <message>
        <source>Landfill</source>
        <translation>Mise en décharge</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantité</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Impact</source>
        <translation>Impact</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
</context>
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
    <name>TDatabaseForm</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Catégorie</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Commentaire</translation>
    </message>
    <message>
        <source>Database processes</source>
        <translation>Procédés de la base de données</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Base de données</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Sub-category</source>
        <translation>Sous-catégorie</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>mPt</source>
        <translation>mPt</translation>
    </message>
    <message>
        <source>CO2 Eq</source>
        <translation>éq. CO2</translation>
    </message>
</context>
<context>
    <name>TDatabaseInfoDlg</name>
    <message>
        <source>Information On Database</source>
        <translation>Informations sur la base de données</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Méthode</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Processes</source>
        <translation>Procédés</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Commentaire</translation>
    </message>
</context>
<context>
    <name>TDatabasesDlg</name>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Base de données</translation>
    </message>
    <message>
        <source>Databases</source>
        <translation>Bases de données</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Méthode</translation>
    </message>
</context>
<context>
    <name>TGraphForm</name>
    <message>
        <source>Chart</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Copy color chart to clipboard</source>
        <translation>Copier le graphique en couleur dans le presse-papiers</translation>
    </message>
    <message>
        <source>Copy monochrome chart to clipboard</source>
        <translation>Copier le graphique en noir et blanc dans le presse-papiers</translation>
    </message>
    <message>
        <source>Bar chart</source>
        <translation>Histogramme</translation>
    </message>
    <message>
        <source>Pie chart</source>
        <translation>Camembert</translation>
    </message>
    <message>
        <source>Auto scale</source>
        <translation>Échelle automatique</translation>
    </message>
    <message>
        <source>Lock item</source>
        <translation>Verrouiller l'élément</translation>
    </message>
    <message>
        <source>Stay on top</source>
        <translation>Toujours au premier plan</translation>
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
<context>
    <name>TSelectDatabaseDlg</name>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Base de données</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Méthode</translation>
    </message>
    <message>
        <source>Select database</source>
        <translation>Choisir une base de données</translation>
    </message>
    <message>
        <source>Select new database</source>
        <translation>Choisir la nouvelle base de données</translation>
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
        <translation>&amp;Mettre à jour</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Base de données</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Méthode</translation>
    </message>
    <message>
        <source>Processes</source>
        <translation>Procédés</translation>
    </message>
    <message>
        <source>Update processes</source>
        <translation>Mettre à jour les procédés</translation>
    </message>
</context>
</TS>