// The Exercices page: the teacher's files and the models, "Copier pour modifier".
"use strict";

const Liste = {
  copie: null,  // {type, nom, source}

  ligne(type, entree) {
    const page = type === "exercice" ? "/exercice.html" : "/serie.html";
    const adresse = page + "?nom=" + encodeURIComponent(entree.nom) + "&source=" + entree.source;
    const modele = entree.source === "modele";
    const actions = Atelier.element("td", {});
    actions.append(Atelier.element("a", { href: adresse, texte: modele ? "Voir" : "Modifier",
                                          "aria-label": (modele ? "Voir " : "Modifier ") + entree.nom }));
    actions.append(" ");
    actions.append(Atelier.element("button", {
      type: "button", texte: modele ? "Copier pour modifier" : "Copier",
      "aria-label": (modele ? "Copier pour modifier " : "Copier ") + entree.nom,
      onclick: () => Liste.demanderCopie(type, entree),
    }));
    let origine = modele ? "fourni avec les programmes" : "vos exercices";
    if (entree.cache) origine += " (caché par le vôtre du même nom)";
    return Atelier.element("tr", {},
      Atelier.element("td", { texte: entree.nom }), Atelier.element("td", { texte: origine }), actions);
  },

  async charger() {
    const r = await Atelier.api("/api/exercices");
    if (!r.ok) {
      Atelier.etat(r.donnees.erreur || "liste impossible", "erreur");
      return;
    }
    document.getElementById("dossier").textContent = r.donnees.dossier;
    for (const [type, entrees] of [["exercice", r.donnees.exercices], ["serie", r.donnees.series]]) {
      const corps = document.querySelector("#liste-" + type + " tbody");
      corps.replaceChildren(...entrees.map((e) => Liste.ligne(type, e)));
    }
  },

  demanderCopie(type, entree) {
    Liste.copie = { type, nom: entree.nom, source: entree.source };
    document.getElementById("copie-modele").textContent =
      (type === "exercice" ? "Exercice « " : "Série « ") + entree.nom + " » : la copie va dans vos exercices.";
    const champ = document.getElementById("champ-nouveau");
    champ.value = entree.source === "modele" ? entree.nom : "";
    Atelier.montrerConstats([], "nouveau");
    document.getElementById("copie").showModal();
    champ.select();
  },

  async copier(e) {
    e.preventDefault();
    const nouveau = document.getElementById("champ-nouveau").value.trim();
    const r = await Atelier.api("/api/copie", { ...Liste.copie, nouveau });
    if (!r.ok) {
      Atelier.montrerConstats([{ champ: "nouveau", message: r.donnees.erreur }], "nouveau");
      return;
    }
    document.getElementById("copie").close();
    const page = Liste.copie.type === "exercice" ? "/exercice.html" : "/serie.html";
    location.href = page + "?nom=" + encodeURIComponent(nouveau) + "&source=classe";
  },
};

document.addEventListener("DOMContentLoaded", () => {
  document.getElementById("form-copie").addEventListener("submit", Liste.copier);
  document.getElementById("annuler-copie").addEventListener("click", () => document.getElementById("copie").close());
  Liste.charger();
});
