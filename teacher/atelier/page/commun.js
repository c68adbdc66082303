// Shared by every page of the workshop: the menu, the calls to the server, the notices
// shown beside the fields, presence and closing.
"use strict";

const Atelier = {
  // The menu's pages; a page of the workshop adds itself here.
  pages: [
    { adresse: "/", nom: "Exercices", aussi: ["/index.html", "/exercice.html", "/serie.html"] },
    { adresse: "/images.html", nom: "Images" },
    { adresse: "/fiches.html", nom: "Fiches" },
    { adresse: "/classe.html", nom: "Classe" },
    { adresse: "/resultats.html", nom: "Résultats" },
  ],
  modifie: false,

  // A call to the server: {ok, statut, donnees}. Errors come back in French.
  async api(chemin, corps) {
    const options = corps === undefined ? { method: "GET" }
      : { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(corps) };
    let reponse;
    try {
      reponse = await fetch(chemin, options);
    } catch (e) {
      return { ok: false, statut: 0, donnees: { erreur: "L'atelier ne répond plus : il a peut-être été fermé." } };
    }
    let donnees = {};
    try { donnees = await reponse.json(); } catch (e) { donnees = {}; }
    return { ok: reponse.ok, statut: reponse.status, donnees };
  },

  // A preview drawn by the server, as an address for an <img>, or an error.
  async image(chemin, corps) {
    try {
      const reponse = await fetch(chemin, { method: "POST", headers: { "Content-Type": "application/json" },
                                            body: JSON.stringify(corps) });
      if (!reponse.ok) {
        let erreur = "aperçu impossible";
        try { erreur = (await reponse.json()).erreur || erreur; } catch (e) { /* keep it */ }
        return { erreur };
      }
      return { adresse: URL.createObjectURL(await reponse.blob()) };
    } catch (e) {
      return { erreur: "L'atelier ne répond plus." };
    }
  },

  // Calls `f` once the teacher has stopped typing for a moment.
  plusTard(f, ms = 250) {
    let minuterie = null;
    return (...args) => {
      clearTimeout(minuterie);
      minuterie = setTimeout(() => f(...args), ms);
    };
  },

  element(nom, attributs = {}, ...enfants) {
    const e = document.createElement(nom);
    for (const [cle, valeur] of Object.entries(attributs)) {
      if (cle === "texte") e.textContent = valeur;
      else if (cle.startsWith("on")) e.addEventListener(cle.slice(2), valeur);
      else if (valeur !== false && valeur !== undefined && valeur !== null) e.setAttribute(cle, valeur === true ? "" : valeur);
    }
    for (const enfant of enfants) if (enfant) e.append(enfant);
    return e;
  },

  // Shows each notice in the list of its field ("constats-" + field); a field with a
  // notice is marked. Notices of a field that has no list go to `repli`.
  montrerConstats(constats, repli) {
    for (const liste of document.querySelectorAll("ul.constats")) liste.replaceChildren();
    for (const champ of document.querySelectorAll(".a-revoir")) {
      champ.classList.remove("a-revoir");
      champ.removeAttribute("aria-invalid");
    }
    for (const c of constats) {
      let liste = document.getElementById("constats-" + c.champ);
      // "paire-3-gauche" without a list of its own goes to "paire-3", then to the fallback.
      for (let champ = c.champ; !liste && champ.includes("-"); champ = champ.slice(0, champ.lastIndexOf("-")))
        liste = document.getElementById("constats-" + champ);
      if (!liste) liste = document.getElementById("constats-" + repli);
      if (!liste) continue;
      liste.append(Atelier.element("li", { texte: c.message }));
      const champ = document.getElementById("champ-" + c.champ);
      if (champ) {
        champ.classList.add("a-revoir");
        champ.setAttribute("aria-invalid", "true");
      }
    }
  },

  // The help pages of an editor, drawn into #pages from `aide` (the page texts, changed
  // in place); `focus`: the page to focus after.
  dessinerPages(aide, lectureSeule, change, focus) {
    const conteneur = document.getElementById("pages");
    conteneur.replaceChildren();
    aide.forEach((texte, i) => {
      const n = i + 1, id = "champ-aide-" + n;
      conteneur.append(Atelier.element("div", { class: "champ" },
        Atelier.element("label", { for: id, texte: "Page " + n }),
        Atelier.element("textarea", { id, rows: "11", cols: "42", spellcheck: "true", disabled: lectureSeule,
          "aria-describedby": "constats-aide-" + n,
          oninput: (e) => { aide[i] = e.target.value; change(); } }),
        Atelier.element("ul", { class: "constats", id: "constats-aide-" + n }),
        Atelier.element("button", { type: "button", texte: "Supprimer la page " + n, disabled: lectureSeule,
          onclick: () => { aide.splice(i, 1); Atelier.dessinerPages(aide, lectureSeule, change);
                           document.getElementById("ajouter-page").focus(); change(); } })));
      document.getElementById(id).value = texte;
    });
    if (focus !== undefined) document.getElementById("champ-aide-" + (focus + 1)).focus();
  },

  etat(texte, genre = "") {
    const e = document.getElementById("etat");
    if (!e) return;
    e.textContent = texte;
    e.className = genre;
  },

  parametre(nom) { return new URLSearchParams(location.search).get(nom) || ""; },

  menu() {
    const liste = document.querySelector("#menu ul");
    for (const p of Atelier.pages) {
      const lien = Atelier.element("a", { href: p.adresse, texte: p.nom });
      if (p.adresse === location.pathname || (p.aussi || []).includes(location.pathname))
        lien.setAttribute("aria-current", "page");
      liste.append(Atelier.element("li", {}, lien));
    }
  },

  async fermer() {
    if (Atelier.modifie && !confirm("Des modifications ne sont pas enregistrées. Fermer l'atelier quand même ?"))
      return;
    Atelier.modifie = false;
    await Atelier.api("/api/fermer", {});
    document.querySelector("main").replaceChildren(
      Atelier.element("h1", { texte: "L'atelier est fermé" }),
      Atelier.element("p", { texte: "Vous pouvez fermer cet onglet. Pour revenir, relancez « Atelier de l'enseignant » depuis le menu." }));
    document.getElementById("fermer").disabled = true;
  },
};

document.addEventListener("DOMContentLoaded", () => {
  Atelier.menu();
  document.getElementById("fermer").addEventListener("click", Atelier.fermer);
  // While a page is open, the workshop stays; with none, it ends by itself after a while.
  setInterval(() => Atelier.api("/api/presence", {}), 60000);
  window.addEventListener("beforeunload", (e) => {
    if (Atelier.modifie) {
      e.preventDefault();
      e.returnValue = "";
    }
  });
});
