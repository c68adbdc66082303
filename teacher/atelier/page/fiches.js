// The Fiches page: each exercise and series with the address of its worksheet.
"use strict";

const Fiches = {
  tirages: {},  // the draw of each matching exercise's sheet, from 1

  adresse(type, e, telecharger) {
    const p = new URLSearchParams({ type, nom: e.nom, source: e.source });
    if (type === "exercice") p.set("tirage", Fiches.tirages[e.nom] || 1);
    if (telecharger) p.set("telecharger", "oui");
    return "/api/fiche?" + p.toString();
  },

  ligne(type, e) {
    const quoi = (type === "exercice" ? "de l'exercice " : "de la série ") + e.nom;
    const ouvrir = Atelier.element("a", { href: Fiches.adresse(type, e), target: "_blank", rel: "noopener",
      texte: "Ouvrir la fiche", "aria-label": "Ouvrir la fiche " + quoi, class: "ouvrir" });
    const garder = Atelier.element("a", { href: Fiches.adresse(type, e, true), download: "fiche-" + e.nom + ".html",
      texte: "Enregistrer la fiche", "aria-label": "Enregistrer la fiche " + quoi });
    const actions = Atelier.element("td", {}, ouvrir, " · ", garder);
    if (type === "exercice") {
      const tirage = Atelier.element("button", { type: "button", texte: "Autre tirage",
        "aria-label": "Autre tirage pour la fiche " + quoi,
        onclick: () => {
          Fiches.tirages[e.nom] = (Fiches.tirages[e.nom] || 1) + 1;
          ouvrir.href = Fiches.adresse(type, e);
          garder.href = Fiches.adresse(type, e, true);
          Atelier.etat("Tirage n° " + Fiches.tirages[e.nom] + " pour la fiche " + quoi + ".");
        } });
      actions.append(" · ", tirage);
    }
    return Atelier.element("tr", {}, Atelier.element("td", { texte: e.nom }),
      Atelier.element("td", { texte: e.source === "classe" ? "vos exercices" : "fourni" }), actions);
  },

  async demarrer() {
    const r = await Atelier.api("/api/exercices");
    if (!r.ok) {
      Atelier.etat(r.donnees.erreur || "La liste n'a pas pu être lue.", "erreur");
      return;
    }
    for (const [type, liste] of [["exercice", r.donnees.exercices], ["serie", r.donnees.series]]) {
      const corps = document.querySelector("#fiches-" + type + " tbody");
      // A bundled file that the teacher's own hides has no sheet of its own.
      for (const e of liste) if (!e.cache) corps.append(Fiches.ligne(type, e));
    }
  },
};

document.addEventListener("DOMContentLoaded", Fiches.demarrer);
