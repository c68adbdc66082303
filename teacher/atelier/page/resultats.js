// The Résultats page: the class report for the chosen days, and its CSV files.
"use strict";

const Resultats = {
  async afficher(evenement) {
    if (evenement) evenement.preventDefault();
    const parametres = new URLSearchParams();
    for (const champ of ["depuis", "jusqua"]) {
      const valeur = document.getElementById(champ).value.trim();
      if (valeur) parametres.set(champ, valeur);
    }
    const suite = parametres.toString();
    const adresse = (format) => "/api/resultats?" + (format ? "format=" + format + (suite ? "&" : "") : "") + suite;
    const constats = document.getElementById("constats-periode");
    constats.replaceChildren();
    let reponse;
    try { reponse = await fetch(adresse("")); } catch (e) { reponse = null; }
    if (!reponse) {
      constats.append(Atelier.element("li", { texte: "L'atelier ne répond plus." }));
      return;
    }
    if (!reponse.ok) {
      let erreur = "bilan impossible";
      try { erreur = (await reponse.json()).erreur || erreur; } catch (e) { /* keep it */ }
      constats.append(Atelier.element("li", { texte: erreur }));
      return;
    }
    // The report as its own document, under its own policy (style inline, no script).
    document.getElementById("bilan").src = adresse("");
    document.getElementById("ouvrir-bilan").href = adresse("");
    document.getElementById("csv-bilan").href = adresse("csv");
    document.getElementById("csv-journal").href = adresse("journal");
    document.getElementById("etat").textContent = "Bilan à jour.";
  },
};

document.addEventListener("DOMContentLoaded", () => {
  document.getElementById("periode").addEventListener("submit", Resultats.afficher);
  Resultats.afficher();
});
