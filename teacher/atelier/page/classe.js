// The Classe page: the class list, pupils added from a list, a pupil corrected or
// retired, the year archived.
"use strict";

const Classe = {
  codeCorrige: "",

  montrerChangement(r) {
    const fait = document.getElementById("fait");
    const problemes = document.getElementById("problemes");
    fait.replaceChildren();
    problemes.replaceChildren();
    if (!r.ok && r.donnees.erreur) {
      problemes.append(Atelier.element("li", { texte: r.donnees.erreur }));
      return;
    }
    for (const ligne of r.donnees.fait || []) fait.append(Atelier.element("li", { texte: ligne }));
    for (const ligne of r.donnees.problemes || []) problemes.append(Atelier.element("li", { texte: ligne }));
    document.getElementById("etat").textContent = r.donnees.ok ? "C'est fait." : "Fait en partie : voir les problèmes.";
  },

  async charger() {
    const r = await Atelier.api("/api/classe");
    const corps = document.querySelector("#eleves tbody");
    corps.replaceChildren();
    const constats = document.getElementById("constats-liste");
    constats.replaceChildren();
    if (!r.ok) {
      constats.append(Atelier.element("li", { texte: r.donnees.erreur || "liste illisible" }));
      return;
    }
    for (const p of r.donnees.problemes) constats.append(Atelier.element("li", { texte: p }));
    if (r.donnees.eleves.length === 0)
      corps.append(Atelier.element("tr", {}, Atelier.element("td", { colspan: "6", texte: "Aucun élève pour l'instant." })));
    for (const e of r.donnees.eleves) {
      const corriger = Atelier.element("button", { type: "button", texte: "Corriger", "aria-label": "Corriger " + e.code,
                                                   onclick: () => Classe.ouvrirCorrection(e) });
      const retirer = Atelier.element("button", { type: "button", texte: "Retirer", "aria-label": "Retirer " + e.code,
                                                  onclick: () => Classe.retirer(e) });
      corps.append(Atelier.element("tr", {},
        Atelier.element("td", { texte: e.code }), Atelier.element("td", { texte: e.nom }),
        Atelier.element("td", { texte: e.prenom }), Atelier.element("td", { texte: e.classe }),
        Atelier.element("td", { texte: e.activite || "—" }), Atelier.element("td", {}, corriger, " ", retirer)));
    }
  },

  ouvrirCorrection(e) {
    Classe.codeCorrige = e.code;
    document.getElementById("code-corrige").textContent = e.code;
    document.getElementById("corr-nom").value = e.nom;
    document.getElementById("corr-prenom").value = e.prenom;
    document.getElementById("corr-classe").value = e.classe;
    document.getElementById("correction").hidden = false;
    document.getElementById("corr-nom").focus();
  },

  async corriger() {
    const r = await Atelier.api("/api/classe/correction", {
      code: Classe.codeCorrige, nom: document.getElementById("corr-nom").value,
      prenom: document.getElementById("corr-prenom").value, classe: document.getElementById("corr-classe").value });
    Classe.montrerChangement(r);
    document.getElementById("correction").hidden = true;
    await Classe.charger();
  },

  async retirer(e) {
    if (!confirm("Retirer " + e.prenom + " " + e.nom + " (" + e.code + ") de la classe ? Ses fichiers vont dans les archives."))
      return;
    Classe.montrerChangement(await Atelier.api("/api/classe/retrait", { code: e.code, nom: "" }));
    await Classe.charger();
  },

  async ajouter() {
    let liste = document.getElementById("liste").value;
    const fichier = document.getElementById("fichier-csv").files[0];
    if (fichier) {
      if (fichier.size > 1000000) {
        Classe.montrerChangement({ ok: false, donnees: { erreur: "ce fichier est trop grand pour une liste d'élèves" } });
        return;
      }
      // A spreadsheet saves UTF-8 or Windows-1252: the latter's accents kept.
      const octets = await fichier.arrayBuffer();
      let texte;
      try { texte = new TextDecoder("utf-8", { fatal: true }).decode(octets); }
      catch (e) { texte = new TextDecoder("windows-1252").decode(octets); }
      liste = (liste ? liste + "\n" : "") + texte;
    }
    Classe.montrerChangement(await Atelier.api("/api/classe/ajout", { liste }));
    await Classe.charger();
  },

  async archiver() {
    const nom = document.getElementById("nom-archive").value.trim();
    if (!confirm("Archiver toute la classe" + (nom ? " sous « " + nom + " »" : "") +
                 " ? Les fichiers de tous les élèves vont dans les archives et la liste sera vide.")) return;
    Classe.montrerChangement(await Atelier.api("/api/classe/archive", { nom }));
    await Classe.charger();
  },
};

document.addEventListener("DOMContentLoaded", () => {
  document.getElementById("ajouter").addEventListener("click", Classe.ajouter);
  document.getElementById("corriger").addEventListener("click", Classe.corriger);
  document.getElementById("annuler-correction").addEventListener("click", () => {
    document.getElementById("correction").hidden = true;
  });
  document.getElementById("archiver").addEventListener("click", Classe.archiver);
  Classe.charger();
});
