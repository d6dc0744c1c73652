#include "Module/Login/SignInRootPage.h"

#include "Module/Login/BrenvikOversea/Controller/BrenvikOverseaLoginViewController.h"
#include "Module/Login/National/Controller/LoginViewController.h"
#include "Module/Login/Velkor/Controller/VelkorLoginViewController.h"

std::shared_ptr<Ruvane::ViewController> makeSignInRootPage(ProductLineType line) {
    switch (line) {
    case ProductLineType::national:
        return std::make_shared<LoginViewController>();
    case ProductLineType::brenvikOversea:
        return std::make_shared<BrenvikOverseaLoginViewController>();
    case ProductLineType::velkor:
        break;
    }
    return std::make_shared<VelkorLoginViewController>();
}
