// The series editor: up to 20 exercises (a picture, question lines, the expected
// fraction), the help pages, verifie's checks beside each field, each exercise's screen
// drawn by fraction, the save.
"use strict";

const kMaxExercices = 20, kLignesQuestion = 4;

const Serie = {
  exercices: [],  // [{image, questions: [4 texts], numerateur, denominateur}]
  aide: [],
  images: [],     // names of the pictures to choose from
  original: "",
  modele: false,
  remplacer: false,
  aRedessiner: new Set(),  // exercise indices whose screen is to be drawn again

  brouillon() {
    return {
      nom: document.getElementById("champ-nom").value.trim(),
      exercices: Serie.exercices.map((e) => {
        const questions = e.questions.slice();
        while (questions.length && questions[questions.length - 1].trim() === "") questions.pop();
        return { image: e.image, questions, numerateur: e.numerateur.trim(), denominateur: e.denominateur.trim() };
      }),
      aide: Serie.aide,
    };
  },

  nouvelExercice() {
    return { image: Serie.images[0] || "", questions: ["Quelle fraction est coloriée ?", "", "", ""],
             numerateur: "", denominateur: "" };
  },

  dessiner(focus) {
    const conteneur = document.getElementById("exercices");
    conteneur.replaceChildren();
    Serie.exercices.forEach((e, i) => conteneur.append(Serie.bloc(e, i)));
    const n = Serie.exercices.length;
    document.getElementById("compte").textContent =
      n + (n > 1 ? " exercices" : " exercice") + " sur " + kMaxExercices + " au plus";
    document.getElementById("ajouter-exercice").disabled = Serie.modele || n >= kMaxExercices;
    if (focus) document.getElementById(focus)?.focus();
    for (let i = 0; i < n; ++i) Serie.aRedessiner.add(i);
  },

  bloc(e, i) {
    const n = i + 1, base = "exercice-" + n;
    const ro = Serie.modele;
    const champ = (suffixe, etiquette, attributs) => {
      const id = "champ-" + base + "-" + suffixe;
      return Atelier.element("div", { class: "champ" },
        Atelier.element("label", { for: id, texte: etiquette }),
        Atelier.element("input", { type: "text", id, spellcheck: "false", disabled: ro,
                                   "aria-describedby": "constats-" + base + "-" + suffixe, ...attributs }),
        Atelier.element("ul", { class: "constats", id: "constats-" + base + "-" + suffixe }));
    };
    const choix = Atelier.element("select", { id: "champ-" + base + "-image", disabled: ro,
      "aria-describedby": "constats-" + base + "-image",
      onchange: (ev) => { e.image = ev.target.value; Serie.change(i); } });
    const noms = Serie.images.includes(e.image) || !e.image ? Serie.images : [e.image, ...Serie.images];
    for (const nom of noms) choix.append(Atelier.element("option", { value: nom, texte: nom }));
    choix.value = e.image;

    const questions = [];
    for (let k = 0; k < kLignesQuestion; ++k) {
      const bloc = champ("question-" + (k + 1), "Question, ligne " + (k + 1), { class: "question", value: e.questions[k] || "" });
      bloc.querySelector("input").addEventListener("input", (ev) => { e.questions[k] = ev.target.value; Serie.change(i); });
      questions.push(bloc);
    }
    const numerateur = champ("numerateur", "Numérateur attendu", { class: "nombre", inputmode: "numeric", value: e.numerateur });
    numerateur.querySelector("input").addEventListener("input", (ev) => { e.numerateur = ev.target.value; Serie.change(i); });
    const denominateur = champ("denominateur", "Dénominateur attendu", { class: "nombre", inputmode: "numeric", value: e.denominateur });
    denominateur.querySelector("input").addEventListener("input", (ev) => { e.denominateur = ev.target.value; Serie.change(i); });

    const bouton = (texte, etiquette, action, interdit) => Atelier.element("button", {
      type: "button", texte, "aria-label": etiquette, disabled: ro || interdit, onclick: action });
    const dernier = i === Serie.exercices.length - 1;
    const fieldset = Atelier.element("fieldset", { id: base },
      Atelier.element("legend", { texte: "Exercice n° " + n }),
      Atelier.element("ul", { class: "constats", id: "constats-" + base }));
    const gauche = Atelier.element("div", {},
      Atelier.element("div", { class: "champ" },
        Atelier.element("label", { for: "champ-" + base + "-image", texte: "Image" }), choix,
        Atelier.element("ul", { class: "constats", id: "constats-" + base + "-image" })),
      ...questions,
      Atelier.element("div", { class: "barre" }, numerateur, denominateur),
      Atelier.element("p", { class: "barre" },
        bouton("Monter", "Monter l'exercice " + n, () => Serie.deplacer(i, -1), i === 0),
        bouton("Descendre", "Descendre l'exercice " + n, () => Serie.deplacer(i, 1), dernier),
        bouton("Dupliquer", "Dupliquer l'exercice " + n, () => Serie.dupliquer(i), Serie.exercices.length >= kMaxExercices),
        bouton("Supprimer", "Supprimer l'exercice " + n, () => Serie.supprimer(i))));
    const droite = Atelier.element("div", {},
      Atelier.element("img", { id: "apercu-" + n, width: "480", height: "360",
                               alt: "L'écran de l'exercice n° " + n + " tel que l'élève le verra" }),
      Atelier.element("p", { class: "reponse", id: "reponse-" + n }),
      Atelier.element("p", { class: "probleme", id: "erreur-apercu-" + n }));
    fieldset.append(Atelier.element("div", { class: "exercice" }, gauche, droite));
    Serie.montrerReponse(i, fieldset);
    return fieldset;
  },

  montrerReponse(i, racine = document) {
    const e = Serie.exercices[i];
    const p = racine.querySelector("#reponse-" + (i + 1));
    if (p) p.textContent = "Réponse attendue : " + (e.numerateur.trim() || "?") + "/" + (e.denominateur.trim() || "?");
  },

  deplacer(i, sens) {
    const j = i + sens;
    [Serie.exercices[i], Serie.exercices[j]] = [Serie.exercices[j], Serie.exercices[i]];
    const bout = j === 0 || j === Serie.exercices.length - 1;
    Serie.dessiner(bout ? "champ-exercice-" + (j + 1) + "-image" : null);
    if (!bout) document.querySelector("#exercice-" + (j + 1) + " button:nth-child(" + (sens < 0 ? 1 : 2) + ")").focus();
    Serie.change();
  },

  dupliquer(i) {
    const e = Serie.exercices[i];
    Serie.exercices.splice(i + 1, 0, { ...e, questions: e.questions.slice() });
    Serie.dessiner("champ-exercice-" + (i + 2) + "-image");
    Serie.change();
  },

  supprimer(i) {
    Serie.exercices.splice(i, 1);
    const n = Serie.exercices.length;
    Serie.dessiner(n ? "champ-exercice-" + Math.min(i + 1, n) + "-image" : "ajouter-exercice");
    Serie.change();
  },

  ajouter() {
    Serie.exercices.push(Serie.nouvelExercice());
    Serie.dessiner("champ-exercice-" + Serie.exercices.length + "-image");
    Serie.change();
  },

  // `i`: the exercise that changed (its screen only is drawn again); none: all of them.
  change(i) {
    Atelier.modifie = !Serie.modele;
    Serie.remplacer = false;
    // The name and the help change no screen.
    if (i === undefined) Serie.exercices.forEach((_, k) => Serie.aRedessiner.add(k));
    else if (i >= 0) {
      Serie.aRedessiner.add(i);
      Serie.montrerReponse(i);
    }
    Serie.verifierPlusTard();
  },

  async verifier() {
    const brouillon = Serie.brouillon();
    const controle = await Atelier.api("/api/serie/verifier", brouillon);
    if (controle.ok) Atelier.montrerConstats(controle.donnees.constats, "exercices");
    // One screen after the other: the server draws one at a time anyway.
    const aFaire = [...Serie.aRedessiner].sort((a, b) => a - b);
    Serie.aRedessiner.clear();
    for (const i of aFaire) {
      if (i >= brouillon.exercices.length) continue;
      const image = await Atelier.image("/api/apercu", { type: "serie", ...brouillon, numero: i + 1 });
      const img = document.getElementById("apercu-" + (i + 1));
      const erreur = document.getElementById("erreur-apercu-" + (i + 1));
      if (!img) continue;
      if (image.adresse) {
        if (img.src.startsWith("blob:")) URL.revokeObjectURL(img.src);
        img.src = image.adresse;
        erreur.textContent = "";
      } else {
        erreur.textContent = image.erreur;
      }
    }
  },

  async enregistrer(e) {
    e.preventDefault();
    if (Serie.modele) return;
    Atelier.etat("Enregistrement…");
    const r = await Atelier.api("/api/serie", { ...Serie.brouillon(), original: Serie.original, remplacer: Serie.remplacer });
    if (r.ok) {
      Serie.original = r.donnees.nom;
      Atelier.modifie = false;
      Atelier.montrerConstats(r.donnees.constats, "exercices");
      history.replaceState(null, "", "/serie.html?nom=" + encodeURIComponent(r.donnees.nom) + "&source=classe");
      Atelier.etat("Enregistré dans " + r.donnees.fichier + ".", "ok");
    } else {
      if (r.donnees.constats) Atelier.montrerConstats(r.donnees.constats, "exercices");
      if (r.donnees.existe) Serie.remplacer = true;
      Atelier.etat(r.donnees.erreur || "Pas enregistré.", "erreur");
    }
  },

  async charger() {
    const liste = await Atelier.api("/api/exercices");
    if (liste.ok) Serie.images = [...new Set(liste.donnees.images.map((i) => i.nom))];
    const nom = Atelier.parametre("nom");
    let ouvert = null;
    if (Atelier.parametre("ouvert")) {
      const r = await Atelier.api("/api/ouvert");
      if (r.ok && r.donnees.type === "serie") ouvert = r.donnees;
    }
    const enQuatre = (e) => {
      const questions = e.questions.slice(0, kLignesQuestion);
      while (questions.length < kLignesQuestion) questions.push("");
      return { image: e.image, questions, numerateur: e.numerateur, denominateur: e.denominateur };
    };
    if (ouvert) {
      // A file opened from elsewhere: a new series of the teacher's, once saved.
      Serie.exercices = ouvert.exercices.map(enQuatre);
      Serie.aide = ouvert.aide;
      document.getElementById("champ-nom").value = ouvert.nom;
      Atelier.etat("Ouvert depuis " + ouvert.fichier + " : « Enregistrer » la met dans vos exercices.");
    } else if (nom) {
      const source = Atelier.parametre("source") || "classe";
      const r = await Atelier.api("/api/serie?nom=" + encodeURIComponent(nom) + "&source=" + source);
      if (!r.ok) {
        Atelier.etat(r.donnees.erreur || "Lecture impossible.", "erreur");
        return;
      }
      Serie.exercices = r.donnees.exercices.map(enQuatre);
      Serie.aide = r.donnees.aide;
      Serie.modele = r.donnees.modele;
      Serie.original = Serie.modele ? "" : r.donnees.nom;
      document.getElementById("champ-nom").value = r.donnees.nom;
    } else {
      Serie.exercices = [Serie.nouvelExercice()];
    }
    document.getElementById("bandeau-modele").hidden = !Serie.modele;
    for (const id of ["champ-nom", "ajouter-page", "enregistrer"])
      document.getElementById(id).disabled = Serie.modele;
    Serie.dessiner();
    Atelier.dessinerPages(Serie.aide, Serie.modele, () => Serie.change(-1));
    Serie.verifier();
    if (Serie.modele) document.getElementById("copier-modele").focus();
    else document.getElementById("champ-nom").focus();
  },
};

Serie.verifierPlusTard = Atelier.plusTard(Serie.verifier, 250);

document.addEventListener("DOMContentLoaded", () => {
  document.getElementById("champ-nom").addEventListener("input", () => Serie.change(-1));
  document.getElementById("ajouter-exercice").addEventListener("click", Serie.ajouter);
  document.getElementById("ajouter-page").addEventListener("click", () => {
    Serie.aide.push("");
    Atelier.dessinerPages(Serie.aide, Serie.modele, () => Serie.change(-1), Serie.aide.length - 1);
    Serie.change(-1);
  });
  document.getElementById("formulaire").addEventListener("submit", Serie.enregistrer);
  document.addEventListener("keydown", (e) => {
    if ((e.ctrlKey || e.metaKey) && e.key === "s") {
      e.preventDefault();
      Serie.enregistrer(e);
    }
  });
  document.getElementById("copier-modele").addEventListener("click", async () => {
    const nom = Atelier.parametre("nom");
    const nouveau = prompt("Nom de la copie (8 lettres ou chiffres au plus) :", nom);
    if (!nouveau) return;
    const r = await Atelier.api("/api/copie", { type: "serie", nom, nouveau: nouveau.trim(), source: "modele" });
    if (r.ok) location.href = "/serie.html?nom=" + encodeURIComponent(nouveau.trim()) + "&source=classe";
    else Atelier.etat(r.donnees.erreur, "erreur");
  });
  Serie.charger();
});
