// The matching exercise editor: the pairs, the help pages, verifie's checks beside each
// field, the board drawn by trialien, the save.
"use strict";

const Editeur = {
  paires: [],     // [{gauche, droite}]
  aide: [],       // page texts
  original: "",   // the name it was opened under ("" for a new one)
  modele: false,
  tirage: 1,
  remplacer: false,

  brouillon() {
    return { nom: document.getElementById("champ-nom").value.trim(), paires: Editeur.paires,
             aide: Editeur.aide };
  },

  // The table from the pairs; `focus`: [row, side] to focus after.
  dessinerPaires(focus) {
    const corps = document.querySelector("#paires tbody");
    corps.replaceChildren();
    Editeur.paires.forEach((p, i) => {
      const n = i + 1;
      const cellule = (cote, nomCote) => {
        const id = "champ-paire-" + n + "-" + cote;
        const champ = Atelier.element("input", {
          type: "text", id, value: p[cote], spellcheck: "false", disabled: Editeur.modele,
          "aria-describedby": "constats-paire-" + n + "-" + cote,
          oninput: (e) => { p[cote] = e.target.value; Editeur.change(); },
          onkeydown: (e) => Editeur.touche(e, i, cote),
        });
        return Atelier.element("td", {},
          Atelier.element("label", { for: id, class: "invisible", texte: nomCote + " de la paire " + n }),
          champ, Atelier.element("ul", { class: "constats", id: "constats-paire-" + n + "-" + cote }));
      };
      const bouton = (texte, etiquette, action, interdit) => Atelier.element("button", {
        type: "button", texte, "aria-label": etiquette, disabled: interdit || Editeur.modele, onclick: action });
      corps.append(Atelier.element("tr", {},
        Atelier.element("td", { class: "n" }, document.createTextNode(n),
          Atelier.element("ul", { class: "constats", id: "constats-paire-" + n })),
        cellule("gauche", "Carte blanche"), cellule("droite", "Carte jaune"),
        Atelier.element("td", { class: "ordre" },
          bouton("↑", "Monter la paire " + n, () => Editeur.deplacer(i, -1, "monter"), i === 0), " ",
          bouton("↓", "Descendre la paire " + n, () => Editeur.deplacer(i, 1, "descendre"), i === Editeur.paires.length - 1), " ",
          bouton("Supprimer", "Supprimer la paire " + n, () => Editeur.supprimer(i)))));
    });
    const n = Editeur.paires.length;
    document.getElementById("compte").textContent =
      n + (n > 1 ? " paires" : " paire") + (n >= 10 ? " : le plateau en tire 10 au hasard" : "");
    if (focus) {
      const [ligne, cote] = focus;
      const champ = typeof cote === "string" && cote.startsWith("champ")
        ? document.getElementById(cote) : document.getElementById("champ-paire-" + (ligne + 1) + "-" + cote);
      if (champ) champ.focus();
    }
  },

  // Entrée: from the white card to the yellow one, from the yellow one to the next line
  // (a new pair at the end).
  touche(e, i, cote) {
    if (e.key !== "Enter") return;
    e.preventDefault();
    if (cote === "gauche") {
      document.getElementById("champ-paire-" + (i + 1) + "-droite").focus();
    } else if (i + 1 < Editeur.paires.length) {
      document.getElementById("champ-paire-" + (i + 2) + "-gauche").focus();
    } else {
      Editeur.ajouter();
    }
  },

  ajouter() {
    Editeur.paires.push({ gauche: "", droite: "" });
    Editeur.dessinerPaires([Editeur.paires.length - 1, "gauche"]);
    Editeur.change();
  },

  deplacer(i, sens, verbe) {
    const j = i + sens;
    [Editeur.paires[i], Editeur.paires[j]] = [Editeur.paires[j], Editeur.paires[i]];
    // The focus follows the pair, on the same button when it can still be used.
    const id = (verbe === "monter" && j === 0) || (verbe === "descendre" && j === Editeur.paires.length - 1)
      ? null : verbe;
    Editeur.dessinerPaires();
    const boutons = document.querySelectorAll("#paires tbody tr")[j].querySelectorAll("button");
    (id === "monter" ? boutons[0] : id === "descendre" ? boutons[1] : boutons[2]).focus();
    Editeur.change();
  },

  supprimer(i) {
    Editeur.paires.splice(i, 1);
    Editeur.dessinerPaires();
    const lignes = document.querySelectorAll("#paires tbody tr");
    if (lignes.length) lignes[Math.min(i, lignes.length - 1)].querySelector("input").focus();
    else document.getElementById("ajouter-paire").focus();
    Editeur.change();
  },

  dessinerPages(focus) {
    Atelier.dessinerPages(Editeur.aide, Editeur.modele, Editeur.change, focus);
  },

  // After every change: the checks and the board, once the typing pauses.
  change() {
    Atelier.modifie = !Editeur.modele;
    Editeur.remplacer = false;
    Editeur.verifierPlusTard();
  },

  async verifier() {
    const brouillon = Editeur.brouillon();
    const [controle, image] = await Promise.all([
      Atelier.api("/api/exercice/verifier", brouillon),
      Atelier.image("/api/apercu", { type: "exercice", ...brouillon, tirage: Editeur.tirage }),
    ]);
    if (controle.ok) Atelier.montrerConstats(controle.donnees.constats, "paires");
    Editeur.montrerApercu(image);
  },

  montrerApercu(image) {
    const img = document.getElementById("apercu");
    if (image.adresse) {
      const ancienne = img.src;
      img.src = image.adresse;
      if (ancienne.startsWith("blob:")) URL.revokeObjectURL(ancienne);
      document.getElementById("erreur-apercu").textContent = "";
    } else {
      document.getElementById("erreur-apercu").textContent = image.erreur;
    }
    document.getElementById("legende-apercu").textContent = "Tirage n° " + Editeur.tirage;
  },

  async autreTirage() {
    Editeur.tirage += 1;
    Editeur.montrerApercu(await Atelier.image("/api/apercu",
      { type: "exercice", ...Editeur.brouillon(), tirage: Editeur.tirage }));
  },

  async enregistrer(e) {
    e.preventDefault();
    if (Editeur.modele) return;
    Atelier.etat("Enregistrement…");
    const r = await Atelier.api("/api/exercice",
      { ...Editeur.brouillon(), original: Editeur.original, remplacer: Editeur.remplacer });
    if (r.ok) {
      Editeur.original = r.donnees.nom;
      Atelier.modifie = false;
      Atelier.montrerConstats(r.donnees.constats, "paires");
      history.replaceState(null, "", "/exercice.html?nom=" + encodeURIComponent(r.donnees.nom) + "&source=classe");
      Atelier.etat("Enregistré dans " + r.donnees.fichier + ".", "ok");
    } else {
      if (r.donnees.constats) Atelier.montrerConstats(r.donnees.constats, "paires");
      // A second "Enregistrer" replaces the teacher's other file of that name.
      if (r.donnees.existe) Editeur.remplacer = true;
      Atelier.etat(r.donnees.erreur || "Pas enregistré.", "erreur");
    }
  },

  async charger() {
    const nom = Atelier.parametre("nom");
    let ouvert = null;
    if (Atelier.parametre("ouvert")) {
      const r = await Atelier.api("/api/ouvert");
      if (r.ok && r.donnees.type === "exercice") ouvert = r.donnees;
    }
    if (ouvert) {
      // A file opened from elsewhere: a new exercise of the teacher's, once saved.
      Editeur.paires = ouvert.paires;
      Editeur.aide = ouvert.aide;
      document.getElementById("champ-nom").value = ouvert.nom;
      Atelier.etat("Ouvert depuis " + ouvert.fichier + " : « Enregistrer » le met dans vos exercices.");
    } else if (nom) {
      const source = Atelier.parametre("source") || "classe";
      const r = await Atelier.api("/api/exercice?nom=" + encodeURIComponent(nom) + "&source=" + source);
      if (!r.ok) {
        Atelier.etat(r.donnees.erreur || "Lecture impossible.", "erreur");
        return;
      }
      Editeur.paires = r.donnees.paires;
      Editeur.aide = r.donnees.aide;
      Editeur.modele = r.donnees.modele;
      Editeur.original = Editeur.modele ? "" : r.donnees.nom;
      document.getElementById("champ-nom").value = r.donnees.nom;
    } else {
      Editeur.paires = [{ gauche: "", droite: "" }];
    }
    document.getElementById("bandeau-modele").hidden = !Editeur.modele;
    for (const id of ["champ-nom", "ajouter-paire", "ajouter-page", "enregistrer"])
      document.getElementById(id).disabled = Editeur.modele;
    Editeur.dessinerPaires();
    Editeur.dessinerPages();
    Editeur.verifier();
    if (Editeur.modele) document.getElementById("copier-modele").focus();
    else document.getElementById("champ-nom").focus();
  },
};

Editeur.verifierPlusTard = Atelier.plusTard(Editeur.verifier, 250);

document.addEventListener("DOMContentLoaded", () => {
  document.getElementById("champ-nom").addEventListener("input", Editeur.change);
  document.getElementById("champ-nom").addEventListener("keydown", (e) => {
    if (e.key === "Enter") {
      e.preventDefault();
      document.getElementById("champ-paire-1-gauche")?.focus();
    }
  });
  document.getElementById("ajouter-paire").addEventListener("click", Editeur.ajouter);
  document.getElementById("ajouter-page").addEventListener("click", () => {
    Editeur.aide.push("");
    Editeur.dessinerPages(Editeur.aide.length - 1);
    Editeur.change();
  });
  document.getElementById("autre-tirage").addEventListener("click", Editeur.autreTirage);
  document.getElementById("formulaire").addEventListener("submit", Editeur.enregistrer);
  document.addEventListener("keydown", (e) => {
    if ((e.ctrlKey || e.metaKey) && e.key === "s") {
      e.preventDefault();
      Editeur.enregistrer(e);
    }
  });
  document.getElementById("copier-modele").addEventListener("click", async () => {
    const nom = Atelier.parametre("nom");
    const nouveau = prompt("Nom de la copie (8 lettres ou chiffres au plus) :", nom);
    if (!nouveau) return;
    const r = await Atelier.api("/api/copie", { type: "exercice", nom, nouveau: nouveau.trim(), source: "modele" });
    if (r.ok) location.href = "/exercice.html?nom=" + encodeURIComponent(nouveau.trim()) + "&source=classe";
    else Atelier.etat(r.donnees.erreur, "erreur");
  });
  Editeur.charger();
});
