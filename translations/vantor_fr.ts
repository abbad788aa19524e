<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Core</name>
    <message>
        <source>Cannot find %s process &apos;%s&apos; in database &apos;%s&apos;. Processes will not be updated.</source>
        <translation>Le procédé &apos;%1:s&apos; (%0:s) est introuvable dans la base de données &apos;%2:s&apos;. Les procédés ne seront pas mis à jour.</translation>
    </message>
    <message>
        <source>Chosen %sfile &apos;%s&apos; <byte value="xd"/>is too old (incompatible with current program version).</source>
        <translation>Le fichier choisi &apos;%1:s&apos; <byte value="xd"/>est trop ancien (incompatible avec cette version du programme).</translation>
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
        <source>Cannot find project file %s with additional life cycle when calculating life cycle &apos;%s&apos;.</source>
        <translation>Le fichier de projet %s du cycle de vie additionnel est introuvable lors du calcul du cycle de vie &apos;%s&apos;.</translation>
    </message>
    <message>
        <source>Circular reference to life cycle &apos;%s&apos; (%s) in life cycle &apos;%s&apos;.</source>
        <translation>Référence circulaire au cycle de vie &apos;%s&apos; (%s) dans le cycle de vie &apos;%s&apos;.</translation>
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
        <source>Database &apos;%s&apos; already exists.</source>
        <translation>La base de données &apos;%s&apos; existe déjà.</translation>
    </message>
    <message>
        <source>Remove database &apos;%s&apos;?</source>
        <translation>Retirer la base de données &apos;%s&apos; ?</translation>
    </message>
    <message>
        <source>The selected databases have the same name (&apos;%s&apos;). Continue?</source>
        <translation>Les bases de données choisies portent le même nom (&apos;%s&apos;). Continuer ?</translation>
    </message>
    <message>
        <source>Update all processes from database &apos;%s&apos; to database &apos;%s&apos;?</source>
        <translation>Mettre à jour tous les procédés de la base &apos;%s&apos; vers la base &apos;%s&apos; ?</translation>
    </message>
    <message>
        <source>Data has changed. Cancel these changes?</source>
        <translation>Les données ont changé. Abandonner ces modifications ?</translation>
    </message>
    <message>
        <source>Cannot read database file %s:<byte value="xd"/>%s</source>
        <translation>Impossible de lire le fichier de base de données %s :<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>Chosen file &apos;%s&apos; is not a process database.</source>
        <translation>Le fichier choisi &apos;%s&apos; n&apos;est pas une base de données de procédés.</translation>
    </message>
    <message>
        <source>You cannot enter &apos;unknown&apos; in this field.</source>
        <translation>Ce champ n&apos;accepte pas la valeur &apos;inconnu&apos;.</translation>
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
        <source>&apos;%s&apos; is not a valid integer value</source>
        <translation>&apos;%s&apos; n&apos;est pas un nombre entier valide</translation>
    </message>
    <message>
        <source>&apos;%s&apos; is not a valid date</source>
        <translation>&apos;%s&apos; n&apos;est pas une date valide</translation>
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
        <source>%s credit %s not shown</source>
        <translation>Crédit « %0:s » (%1:s) non représenté</translation>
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
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Impact</source>
        <translation>Impact</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Cannot read project file %s with additional life cycle when calculating life cycle &apos;%s&apos;:<byte value="xd"/>%s</source>
        <translation>Impossible de lire le fichier de projet %s du cycle de vie additionnel lors du calcul du cycle de vie &apos;%s&apos; :<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>Project file %s with additional life cycle is damaged (calculating life cycle &apos;%s&apos;):<byte value="xd"/>%s</source>
        <translation>Le fichier de projet %s du cycle de vie additionnel est endommagé (calcul du cycle de vie &apos;%s&apos;) :<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>File %s with additional life cycle is a process database, not a project (calculating life cycle &apos;%s&apos;).</source>
        <translation>Le fichier %s du cycle de vie additionnel est une base de données de processus, pas un projet (calcul du cycle de vie &apos;%s&apos;).</translation>
    </message>
    <message>
        <source>File %s with additional life cycle is not a project file of this program (calculating life cycle &apos;%s&apos;).</source>
        <translation>Le fichier %s du cycle de vie additionnel n&apos;est pas un fichier de projet de ce programme (calcul du cycle de vie &apos;%s&apos;).</translation>
    </message>
    <message>
        <source>The total of life cycle &apos;%s&apos; (%s) is beyond what a project file can store; it is not taken over into life cycle &apos;%s&apos;.</source>
        <translation>Le total du cycle de vie &apos;%s&apos; (%s) dépasse ce qu&apos;un fichier de projet peut enregistrer ; il n&apos;est pas repris dans le cycle de vie &apos;%s&apos;.</translation>
    </message>
    <message>
        <source>Cannot find %d processes in database &apos;%s&apos;. Processes will not be updated:</source>
        <translation>%d procédés sont introuvables dans la base de données &apos;%s&apos;. Les procédés ne seront pas mis à jour :</translation>
    </message>
    <message>
        <source>%s process &apos;%s&apos;</source>
        <translation>Procédé %s &apos;%s&apos;</translation>
    </message>
    <message>
        <source>%d lines were updated.</source>
        <translation>%d lignes ont été mises à jour.</translation>
    </message>
    <message>
        <source>1 line was updated.</source>
        <translation>1 ligne a été mise à jour.</translation>
    </message>
    <message>
        <source>Cannot move the electricity to &apos;%s&apos;. This project contains indicator values that are calculated with a different method (&apos;%s&apos;, the database &apos;%s&apos; uses &apos;%s&apos;).</source>
        <translation>Impossible de passer l&apos;électricité à &apos;%s&apos;. Ce projet contient des valeurs d&apos;indicateurs calculées avec une autre méthode (&apos;%s&apos;, la base de données &apos;%s&apos; utilise &apos;%s&apos;).</translation>
    </message>
    <message>
        <source>Cannot read project file %s:<byte value="xd"/>%s</source>
        <translation>Impossible de lire le fichier de projet %s :<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>Project file %s is damaged:<byte value="xd"/>%s</source>
        <translation>Le fichier de projet %s est endommagé :<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>File %s is a process database, not a project.</source>
        <translation>Le fichier %s est une base de données de processus, pas un projet.</translation>
    </message>
    <message>
        <source>File %s is not a project file of this program.</source>
        <translation>Le fichier %s n’est pas un fichier de projet de ce programme.</translation>
    </message>
    <message>
        <source>Date: %s</source>
        <translation>Date : %s</translation>
    </message>
    <message>
        <source>Page: %d</source>
        <translation>Page : %d</translation>
    </message>
    <message>
        <source>%s:  %s,  Method: %s</source>
        <translation>%s :  %s,  Méthode : %s</translation>
    </message>
    <message>
        <source>.  #: One or more disposal indicator values are unknown.</source>
        <translation>.  # : une ou plusieurs valeurs d’indicateur de fin de vie sont inconnues.</translation>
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
        <source>This program uses Qt %1, Copyright (C) The Qt Company Ltd. and other contributors, under the GNU Lesser General Public License version 3 (LGPL-3.0). See %2 for Qt&apos;s licences and sources.</source>
        <translation>Ce programme utilise Qt %1, Copyright (C) The Qt Company Ltd. et d’autres contributeurs, sous la GNU Lesser General Public License version 3 (LGPL-3.0). Les licences et les sources de Qt se trouvent sur %2.</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Licences of the bundled data and libraries:</source>
        <translation>Licences des données et bibliothèques fournies :</translation>
    </message>
    <message>
        <source>About Vantor 1.4</source>
        <translation>À propos de Vantor 1.4</translation>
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
    <message>
        <source>1 process found</source>
        <translation>1 procédé trouvé</translation>
    </message>
    <message>
        <source>%1 processes found</source>
        <translation>%1 procédés trouvés</translation>
    </message>
    <message>
        <source>No process matches &quot;%1&quot;.</source>
        <translation>Aucun procédé ne correspond à « %1 ».</translation>
    </message>
    <message>
        <source>This process was calculated with %1, the project with %2: it cannot be inserted.</source>
        <translation>Ce procédé a été calculé avec %1, le projet avec %2 : il ne peut pas être inséré.</translation>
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
    <message>
        <source>Database (*.VPD *.vpd)</source>
        <translation>Base de données (*.VPD *.vpd)</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>Open database</source>
        <translation>Ouvrir une base de données</translation>
    </message>
</context>
<context>
    <name>TDialogService</name>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>É&amp;craser</translation>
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
        <translation>Verrouiller l&apos;élément</translation>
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
        <source>%1 Help</source>
        <translation>Aide de %1</translation>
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
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Vantor 1.4 Help</source>
        <translation>Aide de Vantor 1.4</translation>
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
    <name>TMainForm</name>
    <message>
        <source>No project open</source>
        <translation>Aucun projet ouvert</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;Add Part</source>
        <translation>&amp;Ajouter un composant</translation>
    </message>
    <message>
        <source>&amp;Author</source>
        <translation>&amp;Auteur</translation>
    </message>
    <message>
        <source>&amp;Chart</source>
        <translation>&amp;Graphique</translation>
    </message>
    <message>
        <source>&amp;Close Project</source>
        <translation>&amp;Fermer le projet</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Databases</source>
        <translation>&amp;Bases de données</translation>
    </message>
    <message>
        <source>&amp;Delete Line</source>
        <translation>&amp;Supprimer la ligne</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Description</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Energy</source>
        <translation>É&amp;nergie</translation>
    </message>
    <message>
        <source>&amp;Expand Whole Tree</source>
        <translation>&amp;Déplier toute l’arborescence</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Langue</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Nom</translation>
    </message>
    <message>
        <source>&amp;New Project</source>
        <translation>&amp;Nouveau projet</translation>
    </message>
    <message>
        <source>&amp;Open Project</source>
        <translation>&amp;Ouvrir un projet</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>&amp;Save Project</source>
        <translation>&amp;Enregistrer le projet</translation>
    </message>
    <message>
        <source>&amp;Shape</source>
        <translation>&amp;Forme</translation>
    </message>
    <message>
        <source>&amp;Style</source>
        <translation>&amp;Style</translation>
    </message>
    <message>
        <source>&amp;Transport</source>
        <translation>&amp;Transport</translation>
    </message>
    <message>
        <source>&amp;Update Processes</source>
        <translation>&amp;Mettre à jour les procédés</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Wizards</source>
        <translation>&amp;Assistants</translation>
    </message>
    <message>
        <source>+ Life cycle</source>
        <translation>+ Cycle de vie</translation>
    </message>
    <message>
        <source>+ Part</source>
        <translation>+ Composant</translation>
    </message>
    <message>
        <source>+ Process</source>
        <translation>+ Procédé</translation>
    </message>
    <message>
        <source>Add Additional &amp;Life cycle</source>
        <translation>Ajouter un &amp;cycle de vie additionnel</translation>
    </message>
    <message>
        <source>Add Proces&amp;s</source>
        <translation>Ajouter un &amp;procédé</translation>
    </message>
    <message>
        <source>Add additional life cycle</source>
        <translation>Ajouter un cycle de vie additionnel</translation>
    </message>
    <message>
        <source>Add part</source>
        <translation>Ajouter un composant</translation>
    </message>
    <message>
        <source>Add process</source>
        <translation>Ajouter un procédé</translation>
    </message>
    <message>
        <source>Additional life cycle project file</source>
        <translation>Fichier de projet du cycle de vie additionnel</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantité</translation>
    </message>
    <message>
        <source>Bars</source>
        <translation>Barres</translation>
    </message>
    <message>
        <source>CO2</source>
        <translation>CO2</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Da&amp;te</source>
        <translation>Da&amp;te</translation>
    </message>
    <message>
        <source>Database(s) used</source>
        <translation>Base(s) de données utilisée(s)</translation>
    </message>
    <message>
        <source>Database(s) used in this project</source>
        <translation>Base(s) de données utilisée(s) dans ce projet</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete line</source>
        <translation>Supprimer la ligne</translation>
    </message>
    <message>
        <source>Display in CO2 Equivalents</source>
        <translation>Afficher en équivalents CO2</translation>
    </message>
    <message>
        <source>Display in LCA points</source>
        <translation>Afficher en points ACV</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Fin de vie</translation>
    </message>
    <message>
        <source>Disposal:</source>
        <translation>Fin de vie :</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>E-mail Helpdesk</source>
        <translation>Écrire au support</translation>
    </message>
    <message>
        <source>Energy wizard</source>
        <translation>Assistant énergie</translation>
    </message>
    <message>
        <source>Household</source>
        <translation>Ménages</translation>
    </message>
    <message>
        <source>Incineration</source>
        <translation>Incinération</translation>
    </message>
    <message>
        <source>Indicator Bars</source>
        <translation>Barres d’indicateur</translation>
    </message>
    <message>
        <source>Indicator Values</source>
        <translation>Valeurs d’indicateur</translation>
    </message>
    <message>
        <source>Indicator bars</source>
        <translation>Barres d’indicateur</translation>
    </message>
    <message>
        <source>Indicator values</source>
        <translation>Valeurs d’indicateur</translation>
    </message>
    <message>
        <source>Information On Database</source>
        <translation>Informations sur la base de données</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Élément</translation>
    </message>
    <message>
        <source>Kelmar web site</source>
        <translation>Site web de Kelmar</translation>
    </message>
    <message>
        <source>Landfill</source>
        <translation>Décharge</translation>
    </message>
    <message>
        <source>Life cycle</source>
        <translation>Cycle de vie</translation>
    </message>
    <message>
        <source>Life cycle:</source>
        <translation>Cycle de vie :</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Méthode</translation>
    </message>
    <message>
        <source>Method by which data have been calculated in the database(s) used.</source>
        <translation>Méthode de calcul des données dans les bases de données utilisées.</translation>
    </message>
    <message>
        <source>Municipal</source>
        <translation>Municipal</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Ouvrir un projet</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Perc. do not add up to 100%</source>
        <translation>La somme des parts n’est pas 100 %</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Print project</source>
        <translation>Imprimer le projet</translation>
    </message>
    <message>
        <source>Production</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Production:</source>
        <translation>Production :</translation>
    </message>
    <message>
        <source>Recycling</source>
        <translation>Recyclage</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save Project &amp;As</source>
        <translation>Enregistrer le projet &amp;sous</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Select a skin for the application.</source>
        <translation>Choisissez l’apparence du programme.</translation>
    </message>
    <message>
        <source>Select the database(s) you wish to use in your project.</source>
        <translation>Choisissez la ou les bases de données à utiliser dans votre projet.</translation>
    </message>
    <message>
        <source>Shape wizard</source>
        <translation>Assistant forme</translation>
    </message>
    <message>
        <source>Show the helpcontents</source>
        <translation>Afficher le sommaire de l’aide</translation>
    </message>
    <message>
        <source>Show the user manual (Pdf)</source>
        <translation>Afficher le manuel d’utilisation (PDF)</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d’outils</translation>
    </message>
    <message>
        <source>Transport wizard</source>
        <translation>Assistant transport</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Use this option when you have received an update of database(s) used in your project, in order to update the data in your project.</source>
        <translation>Utilisez cette option lorsque vous avez reçu une mise à jour de la ou des bases de données utilisées dans votre projet, afin de mettre à jour les données de votre projet.</translation>
    </message>
    <message>
        <source>Use:</source>
        <translation>Utilisation :</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Valeurs</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>#: One or more disposal indicator values are unknown.</source>
        <translation># : une ou plusieurs valeurs d’indicateur de fin de vie sont inconnues.</translation>
    </message>
    <message>
        <source>Open last used project %s?</source>
        <translation>Ouvrir le dernier projet utilisé, %s ?</translation>
    </message>
    <message>
        <source>Project (*.VPJ *.vpj)</source>
        <translation>Projet (*.VPJ *.vpj)</translation>
    </message>
    <message>
        <source>You must enter the name.</source>
        <translation>Vous devez saisir le nom.</translation>
    </message>
    <message>
        <source>Additional life cycles recalculated.</source>
        <translation>Les cycles de vie additionnels ont été recalculés.</translation>
    </message>
    <message>
        <source>Project &apos;%s&apos; contains links to other projects that contain indicator values calculated with a different method. Therefore the results will be inconsistant!</source>
        <translation>Le projet &apos;%s&apos; contient des liens vers d’autres projets dont les valeurs d’indicateur ont été calculées avec une méthode différente. Les résultats seront donc incohérents !</translation>
    </message>
    <message>
        <source>Main project file is stored in:<byte value="xd"/>%s.<byte value="xd"/>Additional life cycle &apos;%s&apos; is stored in project file:<byte value="xd"/>%s</source>
        <translation>Le fichier du projet principal est enregistré dans :<byte value="xd"/>%s.<byte value="xd"/>Le cycle de vie additionnel &apos;%s&apos; est enregistré dans le fichier de projet :<byte value="xd"/>%s</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Ouvrir un projet</translation>
    </message>
    <message>
        <source>Save Project As</source>
        <translation>Enregistrer le projet sous</translation>
    </message>
    <message>
        <source>The disposal percentages of &apos;%s&apos; do not add up to 100%.</source>
        <translation>La somme des parts de fin de vie de &apos;%s&apos; n’est pas égale à 100 %.</translation>
    </message>
    <message>
        <source>You cannot insert a part at this point.</source>
        <translation>Vous ne pouvez pas insérer de composant à cet endroit.</translation>
    </message>
    <message>
        <source>You cannot insert a part at this point. The tree can have a maximun of %d levels.</source>
        <translation>Vous ne pouvez pas insérer de composant à cet endroit. L’arborescence peut compter au plus %d niveaux.</translation>
    </message>
    <message>
        <source>You cannot insert a process at this point.</source>
        <translation>Vous ne pouvez pas insérer de procédé à cet endroit.</translation>
    </message>
    <message>
        <source>You cannot insert a additional life cycle at this point.</source>
        <translation>Vous ne pouvez pas insérer de cycle de vie additionnel à cet endroit.</translation>
    </message>
    <message>
        <source>You cannot delete this item.</source>
        <translation>Vous ne pouvez pas supprimer cet élément.</translation>
    </message>
    <message>
        <source>Delete &apos;%s&apos; and all its sub-items?</source>
        <translation>Supprimer &apos;%s&apos; et tous ses sous-éléments ?</translation>
    </message>
    <message>
        <source>You cannot insert the contents of the clipboard at this point.</source>
        <translation>Vous ne pouvez pas insérer le contenu du presse-papiers à cet endroit.</translation>
    </message>
    <message>
        <source>Cannot insert process(es) from clipboard. These process(es) contain indicator values that are calculated with a different method.</source>
        <translation>Impossible d’insérer les procédés du presse-papiers : ils contiennent des valeurs d’indicateur calculées avec une méthode différente.</translation>
    </message>
    <message>
        <source>Cannot insert process &apos;%s&apos;. This project contains indicator values that are calculated with a different method.</source>
        <translation>Impossible d’insérer le procédé &apos;%s&apos; : ce projet contient des valeurs d’indicateur calculées avec une méthode différente.</translation>
    </message>
    <message>
        <source>Cannot insert life cycle &apos;%s&apos;. It contains indicator values that are calculated with a different method (%s).</source>
        <translation>Impossible d’insérer le cycle de vie &apos;%s&apos; : il contient des valeurs d’indicateur calculées avec une méthode différente (%s).</translation>
    </message>
    <message>
        <source>Open Additional Life Cycle</source>
        <translation>Ouvrir un cycle de vie additionnel</translation>
    </message>
    <message>
        <source>U&amp;ndo</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>U&amp;ndo %1</source>
        <translation>A&amp;nnuler : %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Rétablir : %1</translation>
    </message>
    <message>
        <source>Change name of '%1'</source>
        <translation>Modifier le nom de '%1'</translation>
    </message>
    <message>
        <source>Change amount of '%1'</source>
        <translation>Modifier la quantité de '%1'</translation>
    </message>
    <message>
        <source>Change unit of '%1'</source>
        <translation>Modifier l'unité de '%1'</translation>
    </message>
    <message>
        <source>Change disposal share of '%1'</source>
        <translation>Modifier la part de fin de vie de '%1'</translation>
    </message>
    <message>
        <source>Choose process '%1'</source>
        <translation>Choisir le procédé '%1'</translation>
    </message>
    <message>
        <source>Link life cycle '%1'</source>
        <translation>Lier le cycle de vie '%1'</translation>
    </message>
    <message>
        <source>Change project details</source>
        <translation>Modifier les données du projet</translation>
    </message>
    <message>
        <source>Add line</source>
        <translation>Ajouter une ligne</translation>
    </message>
    <message>
        <source>Delete line '%1'</source>
        <translation>Supprimer la ligne '%1'</translation>
    </message>
    <message>
        <source>Cut line '%1'</source>
        <translation>Couper la ligne '%1'</translation>
    </message>
    <message>
        <source>Paste line '%1'</source>
        <translation>Coller la ligne '%1'</translation>
    </message>
    <message>
        <source>Update processes</source>
        <translation>Mettre à jour les procédés</translation>
    </message>
    <message>
        <source>&apos;%s&apos; is not a valid date. The project keeps its date, %s.</source>
        <translation>&apos;%s&apos; n&apos;est pas une date valide. Le projet garde sa date, %s.</translation>
    </message>
    <message>
        <source>Not enough memory for this command.</source>
        <translation>Pas assez de mémoire pour cette commande.</translation>
    </message>
    <message>
        <source>The command stopped on an error that was not foreseen.</source>
        <translation>La commande s’est arrêtée sur une erreur imprévue.</translation>
    </message>
    <message>
        <source>The settings cannot be written to %1: %2. Vantor runs on the default settings, and changes to them will not be kept.</source>
        <translation>Impossible d’écrire les paramètres dans %1 : %2. Vantor utilise les paramètres par défaut, et leurs modifications ne seront pas conservées.</translation>
    </message>
    <message>
        <source>the file cannot be written</source>
        <translation>le fichier ne peut pas être écrit</translation>
    </message>
    <message>
        <source>&amp;Recent Projects</source>
        <translation>Projets &amp;récents</translation>
    </message>
    <message>
        <source>%s already exists. Do you want to replace it?</source>
        <translation>%s existe déjà. Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Automatic &amp;Units</source>
        <translation>&amp;Unités automatiques</translation>
    </message>
    <message>
        <source>Show results in a unit chosen by their size (g, kg or ton CO2-eq); off: always in mPt or kg CO2-eq.</source>
        <translation>Afficher les résultats dans une unité choisie selon leur grandeur (g, kg ou ton CO2-eq) ; désactivé : toujours en mPt ou kg CO2-eq.</translation>
    </message>
    <message>
        <source>A red bar is an impact, a yellow bar a credit (a negative total, as recycling gives); the longest bar is the largest total.</source>
        <translation>Une barre rouge est un impact, une barre jaune un crédit (un total négatif, comme en donne le recyclage) ; la barre la plus longue est le plus grand total.</translation>
    </message>
    <message>
        <source>#: One or more production or use indicator values are unknown and count as 0.</source>
        <translation># : une ou plusieurs valeurs d&apos;indicateur de production ou d&apos;utilisation sont inconnues et comptent pour 0.</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;: %2.</source>
        <translation>Impossible d’ouvrir le fichier « %1 » : %2.</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;: %2.</source>
        <translation>Impossible de lire le fichier « %1 » : %2.</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2.</source>
        <translation>Impossible d’écrire le fichier « %1 » : %2.</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Aucun fichier ou dossier de ce nom</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>N’est pas un dossier</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission refusée</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Opération non permise</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Plus d’espace disponible sur le périphérique</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Quota de disque dépassé</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Fichier trop volumineux</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Erreur d’entrée/sortie</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Est un dossier</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Trop de niveaux de liens symboliques</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nom de fichier trop long</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Le fichier existe déjà</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Périphérique ou ressource occupé</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Trop de fichiers ouverts</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Impossible d’allouer de la mémoire</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Argument invalide</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Lien entre périphériques invalide</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>c’est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is too large (more than %1 bytes)</source>
        <translation>il est trop volumineux (plus de %1 octets)</translation>
    </message>
    <message>
        <source>it is too large (%1 bytes, at most %2)</source>
        <translation>il est trop volumineux (%1 octets, au plus %2)</translation>
    </message>
    <message>
        <source>the image of %1 bytes is too large (at most %2)</source>
        <translation>l’image de %1 octets est trop volumineuse (au plus %2)</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>il est en lecture seule</translation>
    </message>
    <message>
        <source>another program has locked it</source>
        <translation>un autre programme l’a verrouillé</translation>
    </message>
    <message>
        <source>Unexpected end of stream</source>
        <translation>Fin inattendue des données</translation>
    </message>
    <message>
        <source>Reading invalid class Id (%1)</source>
        <translation>Identifiant de classe invalide lu (%1)</translation>
    </message>
    <message>
        <source>Reading unregistered class Id (%1)</source>
        <translation>Identifiant de classe inconnu lu (%1)</translation>
    </message>
    <message>
        <source>Reading unexpected class Id (%1)</source>
        <translation>Identifiant de classe inattendu lu (%1)</translation>
    </message>
    <message>
        <source>Reading invalid text length (%1)</source>
        <translation>Longueur de texte invalide lue (%1)</translation>
    </message>
    <message>
        <source>Objects nested more than %1 levels deep</source>
        <translation>Objets imbriqués sur plus de %1 niveaux</translation>
    </message>
    <message>
        <source>Reading a table whose rows do not match its headers</source>
        <translation>Les lignes d’un tableau lu ne correspondent pas à ses en-têtes</translation>
    </message>
    <message>
        <source>Reading a project without its Product and Use nodes</source>
        <translation>Il manque à un projet lu ses nœuds Produit et Utilisation</translation>
    </message>
    <message>
        <source>A list of %1 items is too long to be stored (at most %2)</source>
        <translation>Une liste de %1 éléments est trop longue pour être enregistrée (au plus %2)</translation>
    </message>
    <message>
        <source>Text of %1 characters is too long to be stored (at most %2)</source>
        <translation>Un texte de %1 caractères est trop long pour être enregistré (au plus %2)</translation>
    </message>
    <message>
        <source>Floating point overflow</source>
        <translation>Dépassement de capacité en virgule flottante</translation>
    </message>
    <message>
        <source>Invalid class typecast</source>
        <translation>Conversion de classe invalide</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; was written by a newer version of Vantor; this version cannot read it.</source>
        <translation>Le fichier de projet « %1 » a été écrit par une version plus récente de Vantor ; cette version ne peut pas le lire.</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; is damaged: %2.</source>
        <translation>Le fichier de projet « %1 » est endommagé : %2.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is a process database, not a project file.</source>
        <translation>Le fichier « %1 » est une base de données de procédés, pas un fichier de projet.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a project file.</source>
        <translation>Le fichier « %1 » n’est pas un fichier de projet.</translation>
    </message>
    <message>
        <source>There is not enough memory to open the project file &quot;%1&quot;.</source>
        <translation>Il n’y a pas assez de mémoire pour ouvrir le fichier de projet « %1 ».</translation>
    </message>
    <message>
        <source>There is not enough memory to save the project to &quot;%1&quot;.</source>
        <translation>Il n’y a pas assez de mémoire pour enregistrer le projet dans « %1 ».</translation>
    </message>
    <message>
        <source>Cannot save the project to &quot;%1&quot;: %2.</source>
        <translation>Impossible d’enregistrer le projet dans « %1 » : %2.</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; was changed by another program after you opened or last saved it.

Save As writes the project to a new file and keeps the other program&apos;s file; Overwrite replaces it.</source>
        <translation>Le fichier de projet « %1 » a été modifié par un autre programme depuis que vous l’avez ouvert ou enregistré pour la dernière fois.

« Enregistrer sous » écrit le projet dans un nouveau fichier et conserve celui de l’autre programme ; « Écraser » le remplace.</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; is now a link to &quot;%2&quot;, which is not the file you opened or last saved.

Save As writes the project to a new file; Overwrite replaces &quot;%2&quot; with the project.</source>
        <translation>Le fichier de projet « %1 » est maintenant un lien vers « %2 », qui n’est pas le fichier que vous avez ouvert ou enregistré pour la dernière fois.

« Enregistrer sous » écrit le projet dans un nouveau fichier ; « Écraser » remplace « %2 » par le projet.</translation>
    </message>
    <message>
        <source>Country of &amp;Use...</source>
        <translation>&amp;Pays d&apos;utilisation...</translation>
    </message>
    <message>
        <source>Move every electricity line of the project to the grid mix of the country where the product is used.</source>
        <translation>Passer toutes les lignes d&apos;électricité du projet au mix électrique du pays où le produit est utilisé.</translation>
    </message>
    <message>
        <source>Country of use &apos;%1&apos;</source>
        <translation>Pays d&apos;utilisation &apos;%1&apos;</translation>
    </message>
    <message>
        <source>This project has no electricity line: no line of Production or Use takes its process from the electricity of an open database.</source>
        <translation>Ce projet n&apos;a aucune ligne d&apos;électricité : aucune ligne de la Production ou de l&apos;Utilisation ne prend son procédé dans l&apos;électricité d&apos;une base de données ouverte.</translation>
    </message>
    <message>
        <source>No open database holds grid mixes of electricity. Open one (for example &quot;Grid electricity by country&quot;) with File &gt; Databases.</source>
        <translation>Aucune base de données ouverte ne contient de mix électrique. Ouvrez-en une (par exemple « Grid electricity by country ») avec Fichier &gt; Bases de données.</translation>
    </message>
    <message>
        <source>Electricity: %2 lines to &apos;%1&apos;; life cycle %3 before, %4 after</source>
        <translation>Électricité : %2 lignes passées à &apos;%1&apos; ; cycle de vie %3 avant, %4 après</translation>
    </message>
    <message>
        <source>Co&amp;mpare</source>
        <translation>Co&amp;mparer</translation>
    </message>
    <message>
        <source>Compare design variants side by side</source>
        <translation>Comparer des variantes de conception côte à côte</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exporter…</translation>
    </message>
    <message>
        <source>Export the results with their sources as CSV, XLSX or HTML</source>
        <translation>Exporter les résultats avec leurs sources en CSV, XLSX ou HTML</translation>
    </message>
    <message>
        <source>Column headings</source>
        <translation>En-têtes de colonnes</translation>
    </message>
    <message>
        <source>The lines of the project as a tree. The arrow keys move between cells; F2 or Enter edits a cell or chooses a process; Ctrl+I adds a process, Ctrl+D deletes a line.</source>
        <translation>Les lignes du projet sous forme d’arbre. Les touches fléchées passent d’une cellule à l’autre ; F2 ou Entrée modifie une cellule ou choisit un processus ; Ctrl+I ajoute un processus, Ctrl+D supprime une ligne.</translation>
    </message>
    <message>
        <source>The lines of the product with their shares per waste route. The arrow keys move between cells; F2 or Enter edits a share; Delete takes the share of the part above again.</source>
        <translation>Les lignes du produit avec leurs parts par filière de traitement. Les touches fléchées passent d’une cellule à l’autre ; F2 ou Entrée modifie une part ; Suppr reprend la part de la pièce parente.</translation>
    </message>
    <message>
        <source>High contrast</source>
        <translation>Contraste élevé</translation>
    </message>
    <message>
        <source>Open the process database &quot;%1&quot; (%2) in File &gt; Databases?</source>
        <translation>Ouvrir la base de données de procédés « %1 » (%2) dans Fichier &gt; Bases de données ?</translation>
    </message>
    <message>
        <source>The process database &quot;%1&quot; is open already.</source>
        <translation>La base de données de procédés « %1 » est déjà ouverte.</translation>
    </message>
    <message>
        <source>C&amp;ontributions</source>
        <translation>C&amp;ontributions</translation>
    </message>
    <message>
        <source>Contributions</source>
        <translation>Contributions</translation>
    </message>
    <message>
        <source>From the folder of %1 the linked life cycles of %2 would not be found: their links are stored relative to the project's folder. Save the project there all the same?</source>
        <translation>Depuis le dossier de %1, les cycles de vie liés de %2 seraient introuvables : leurs liens sont enregistrés par rapport au dossier du projet. Enregistrer quand même le projet à cet endroit ?</translation>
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
<context>
    <name>TCountryDialog</name>
    <message>
        <source>Country of Use</source>
        <translation>Pays d&apos;utilisation</translation>
    </message>
    <message>
        <source>Every electricity line of the project, in Production and Use, takes the grid mix chosen here.</source>
        <translation>Chaque ligne d&apos;électricité du projet, en Production et en Utilisation, prend le mix électrique choisi ici.</translation>
    </message>
    <message>
        <source>&amp;Database</source>
        <translation>&amp;Base de données</translation>
    </message>
    <message>
        <source>&amp;Grid mix</source>
        <translation>&amp;Mix électrique</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TCompareForm</name>
    <message>
        <source>Compare</source>
        <translation>Comparer</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Add current state</source>
        <translation>Ajouter l’état actuel</translation>
    </message>
    <message>
        <source>Add a project file as a variant</source>
        <translation>Ajouter un fichier de projet comme variante</translation>
    </message>
    <message>
        <source>Remove the chosen variant</source>
        <translation>Retirer la variante choisie</translation>
    </message>
    <message>
        <source>Add the open project as it is now as a variant</source>
        <translation>Ajouter le projet ouvert tel qu’il est maintenant comme variante</translation>
    </message>
    <message>
        <source>What differs</source>
        <translation>Ce qui diffère</translation>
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
        <source>Process</source>
        <translation>Processus</translation>
    </message>
    <message>
        <source>Disposal shares</source>
        <translation>Parts d’élimination</translation>
    </message>
    <message>
        <source>Linked life cycle</source>
        <translation>Cycle de vie lié</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Ajoutée</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Supprimée</translation>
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
        <source>Life cycle</source>
        <translation>Cycle de vie</translation>
    </message>
    <message>
        <source>No more than %1 variants can be compared.</source>
        <translation>On ne peut comparer plus de %1 variantes.</translation>
    </message>
    <message>
        <source>Add variant</source>
        <translation>Ajouter une variante</translation>
    </message>
    <message>
        <source>Projects (*.vpj);;All files (*)</source>
        <translation>Projets (*.vpj);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>state</source>
        <translation>état</translation>
    </message>
    <message>
        <source>Results in %1</source>
        <translation>Résultats en %1</translation>
    </message>
    <message>
        <source>%1 (baseline)</source>
        <translation>%1 (référence)</translation>
    </message>
    <message>
        <source>No project</source>
        <translation>Aucun projet</translation>
    </message>
    <message>
        <source>another method: %1</source>
        <translation>autre méthode : %1</translation>
    </message>
    <message>
        <source>This variant was calculated with another method (%1); it is not compared.</source>
        <translation>Cette variante a été calculée avec une autre méthode (%1) ; elle n’est pas comparée.</translation>
    </message>
    <message>
        <source>The changes act on each other: their effects add up to %1, the life cycle differs by %2.</source>
        <translation>Les modifications agissent les unes sur les autres : leurs effets s’additionnent à %1, le cycle de vie diffère de %2.</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Modification</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effet</translation>
    </message>
    <message>
        <source>Print chart</source>
        <translation>Imprimer le graphique</translation>
    </message>
    <message>
        <source>Copy chart</source>
        <translation>Copier le graphique</translation>
    </message>
    <message>
        <source>Copy monochrome chart</source>
        <translation>Copier en noir et blanc</translation>
    </message>
    <message>
        <source>Save chart</source>
        <translation>Enregistrer le graphique</translation>
    </message>
    <message>
        <source>PNG pictures (*.png);;SVG pictures (*.svg)</source>
        <translation>Images PNG (*.png);;Images SVG (*.svg)</translation>
    </message>
    <message>
        <source>%1 (another method)</source>
        <translation>%1 (autre méthode)</translation>
    </message>
    <message>
        <source>Phases of the life cycle, method: %1</source>
        <translation>Phases du cycle de vie, méthode : %1</translation>
    </message>
    <message>
        <source>Save variant</source>
        <translation>Enregistrer la variante</translation>
    </message>
    <message>
        <source>Save the chosen state as a project file</source>
        <translation>Enregistrer l’état choisi comme fichier de projet</translation>
    </message>
    <message>
        <source>%1 was not saved: from its folder the linked life cycles of %2 would not be found. Save it in the folder of the open project.</source>
        <translation>%1 n’a pas été enregistré : depuis son dossier, les cycles de vie liés de %2 seraient introuvables. Enregistrez-le dans le dossier du projet ouvert.</translation>
    </message>
    <message>
        <source>Print the chart</source>
        <translation>Imprimer le graphique</translation>
    </message>
    <message>
        <source>Copy the chart to the clipboard</source>
        <translation>Copier le graphique dans le presse-papiers</translation>
    </message>
    <message>
        <source>Copy the chart to the clipboard in black and white</source>
        <translation>Copier le graphique en noir et blanc dans le presse-papiers</translation>
    </message>
    <message>
        <source>Save the chart as a picture</source>
        <translation>Enregistrer le graphique comme image</translation>
    </message>
</context>
<context>
    <name>TExportDialog</name>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>CSV files, one per table</source>
        <translation>Fichiers CSV, un par tableau</translation>
    </message>
    <message>
        <source>Excel workbook (XLSX)</source>
        <translation>Classeur Excel (XLSX)</translation>
    </message>
    <message>
        <source>Web page (HTML)</source>
        <translation>Page web (HTML)</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Parcourir...</translation>
    </message>
    <message>
        <source>&amp;Format:</source>
        <translation>&amp;Format :</translation>
    </message>
    <message>
        <source>F&amp;ile:</source>
        <translation>F&amp;ichier :</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>A folder of this name without &quot;.csv&quot; is made, with one file per table.</source>
        <translation>Un dossier de ce nom sans « .csv » est créé, avec un fichier par tableau.</translation>
    </message>
    <message>
        <source>One sheet per table; numbers stay numbers.</source>
        <translation>Une feuille par tableau ; les nombres restent des nombres.</translation>
    </message>
    <message>
        <source>One page with the tables and charts, for a browser or a phone; it can be printed.</source>
        <translation>Une page avec les tableaux et les graphiques, pour un navigateur ou un téléphone ; elle peut être imprimée.</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>Excel workbooks (*.xlsx)</source>
        <translation>Classeurs Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Web pages (*.html)</source>
        <translation>Pages web (*.html)</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d’écrire %1 : %2</translation>
    </message>
    <message>
        <source>the export reads it; choose another file.</source>
        <translation>l’export la lit ; choisissez un autre fichier.</translation>
    </message>
    <message>
        <source>the file could not be written.</source>
        <translation>le fichier n’a pas pu être écrit.</translation>
    </message>
</context>
<context>
    <name>TContributionsForm</name>
    <message>
        <source>Contributions</source>
        <translation>Contributions</translation>
    </message>
    <message>
        <source>End of life</source>
        <translation>Fin de vie</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Processus</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>Partie</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>&amp;Group by:</source>
        <translation>&amp;Grouper par :</translation>
    </message>
    <message>
        <source>&amp;Show first:</source>
        <translation>&amp;Afficher les premiers :</translation>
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
        <source>Life cycle</source>
        <translation>Cycle de vie</translation>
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
        <source>Rank</source>
        <translation>Rang</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Impact (%1)</source>
        <translation>Impact (%1)</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>Cumulative</source>
        <translation>Cumulé</translation>
    </message>
    <message>
        <source>Life cycle: %1 %2</source>
        <translation>Cycle de vie : %1 %2</translation>
    </message>
    <message>
        <source>Rest: %1 more</source>
        <translation>Reste : %1 de plus</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Matériau</translation>
    </message>
    <message>
        <source>Now (%1)</source>
        <translation>Actuel (%1)</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Meilleure</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>Pire</translation>
    </message>
    <message>
        <source>Disposal now: %1, at best: %2, at worst: %3 %4</source>
        <translation>Fin de vie actuelle : %1, au mieux : %2, au pire : %3 %4</translation>
    </message>
    <message>
        <source>&amp;Print chart</source>
        <translation>&amp;Imprimer le graphique</translation>
    </message>
    <message>
        <source>&amp;Copy chart</source>
        <translation>&amp;Copier le graphique</translation>
    </message>
</context>
</TS>
