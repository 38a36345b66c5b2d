"""Demo: what the library holds today. Later work makes it draw charts and fit models."""

import zavaroza
import vororo


def main():
    print(f"zavaroza {zavaroza.__version__}: {len(zavaroza.__all__)} names")
    print(f"vororo {vororo.__version__}: {len(vororo.__all__)} names")
    classes = [n for n in dict.fromkeys(zavaroza.__all__) if isinstance(getattr(zavaroza, n), type)]
    print(f"classes ({len(classes)}): {', '.join(classes)}")
    print("shared type objects:", vororo.KMeans is zavaroza.KMeans)
    chart = zavaroza.Chart("<html><body><svg></svg></body></html>")
    print("a Chart:", repr(chart))


if __name__ == "__main__":
    main()
